// The KAZ controller protocol. The first piece of the input names a command
// (by its mnemonic; another text picks one by its bytes), the next byte gives
// the RS-485 address and the thermostat number, and every further piece is
// what the controller answers to one line sent. Whatever it answers, the
// command neither crashes nor leaks, and its result is a command result.
// seeds: fuzz/seeds/KazReplies/*
#include <functional>
#include <memory>
#include <vector>

#include "comm/CControllerKAZ.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ScriptedLine.h"
#include "res/StringIds.h"

namespace {

// The record each command carries, with the thermostat it is about.
template <class T>
std::function<std::unique_ptr<SPovYilValue>(int)> Make()
{
    return [](int nStat) {
        auto p = std::make_unique<T>();
        if constexpr (requires { p->nStat; })
            p->nStat = nStat;
        return std::unique_ptr<SPovYilValue>(std::move(p));
    };
}

struct KazCommand
{
    const char* pszName;
    unsigned nId;
    std::function<std::unique_ptr<SPovYilValue>(int)> make;
};

const std::vector<KazCommand>& Commands()
{
    static const std::vector<KazCommand> commands = {
#define KAZ_COMMAND(name, record) {#name, CMD_##name, Make<record>()},
#include "comm/KazCommands.inc"
#undef KAZ_COMMAND
    };
    return commands;
}

const KazCommand& PickCommand(const QByteArray& name)
{
    const std::vector<KazCommand>& all = Commands();
    return all[fuzz::PickName(name, all.size(), [&all](size_t i) { return all[i].pszName; })];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    fuzz::Input input(pData, nSize);
    const KazCommand& command = PickCommand(input.Chunk());
    const uint8_t nAddress = input.Byte();
    SCommandRequest req;
    req.nCommand = int(command.nId);
    req.wAddress = nAddress & 0x0F;
    req.pData = command.make(nAddress >> 4);
    fuzz::RunScripted<CControllerKAZ>(req, 1, input);
    if (req.nResult < CMD_RESULT_OFFLINE || req.nResult > CMD_RESULT_DONE)
        fuzz::Fail("a KAZ command ends with no command result", QString::number(req.nResult));
    return 0;
}
