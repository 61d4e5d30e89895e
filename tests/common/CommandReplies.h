#pragma once
// A device command's reply as a controller thread hands it back, for posting
// to a reply window.
#include <cstdint>
#include <memory>

#include "comm/SCommandRequest.h"

namespace test {

inline std::unique_ptr<SCommandRequest> MakeReply(int nCommand, uint32_t dwID, std::unique_ptr<SPovYilValue> pData,
                                                  int nResult = CMD_RESULT_DONE)
{
    auto pReply = std::make_unique<SCommandRequest>();
    pReply->nCommand = nCommand;
    pReply->dwID = dwID;
    pReply->nResult = nResult;
    pReply->pData = std::move(pData);
    return pReply;
}

} // namespace test
