// Simulated IP thermostats on loopback for trying the program by hand: writes
// a project file whose thermostats point at them and answers them until the
// time is up. Runs only when asked, for example (one command line):
//   CORVANE_SIM_PROJECT=/tmp/plant.zantrelip CORVANE_SIM_SECONDS=900
//   build/test/tests/test_shell --gtest_filter='SimulatedPlant*'
// then, in another shell: make run ARGS=/tmp/plant.zantrelip
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Pump.h"
#include "common/LoopbackStat.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/CProjectFile.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "sim/PovYilServer.h"

namespace {

// A thermostat of the plant: its name and the registers that make it differ
// from the simulator's defaults.
struct SSimStat
{
    const char* pszName;
    std::vector<std::pair<const char*, const char*>> registers;
};

} // namespace

TEST(SimulatedPlant, ServesAProjectOfThermostats)
{
    const QString strProject = qEnvironmentVariable("CORVANE_SIM_PROJECT");
    if (strProject.isEmpty())
        GTEST_SKIP() << "CORVANE_SIM_PROJECT is not set";
    const int nSeconds = qEnvironmentVariableIntValue("CORVANE_SIM_SECONDS");

    const SSimStat stats[] = {
        {"Lobby",
         {{"stage", "1"}, {"override.left", "0:15"}, {"readings", "71,44,40,65,NA,NA,0"}, {"led.yellow", "ON"},
          {"dip", "0,0,0,1,0,0,0,1"}}},
        {"Conference", {{"model", "YIL32HIP"}, {"version", "V3.2"}, {"ns", "ON"}, {"indoor", "69"}, {"mode", "COOL"}}},
        {"Warehouse", {{"model", "POV32EIP"}, {"outdoor", "2147483647"}, {"clock.position", "MAN0"}}},
    };
    std::vector<std::unique_ptr<sim::PovYilServer>> servers;
    CJovDoc doc;
    CJovDoc::SetDoc(&doc);
    auto pLocation = std::make_unique<Elements::SLocationData>(doc.NewElementID());
    pLocation->strName = QStringLiteral("Head Office");
    const uint32_t dwLocation = pLocation->dwID;
    ASSERT_TRUE(doc.AddElement(std::move(pLocation)));
    for (const SSimStat& s : stats) {
        auto& pServer = servers.emplace_back(std::make_unique<sim::PovYilServer>());
        ASSERT_TRUE(pServer->Start());
        pServer->With([&](sim::PovYilThermostat& t) {
            t.Set("name", s.pszName);
            for (const auto& [reg, value] : s.registers)
                t.Set(reg, value);
            return 0;
        });
        ASSERT_NE(CElementFactory::CreatePovYil(test::LoopbackStat(QString::fromLatin1(s.pszName), pServer->Port()),
                                                dwLocation),
                  0u);
    }
    ASSERT_TRUE(CProjectFile::StoreAll(strProject));
    CJovDoc::SetDoc(nullptr);
    std::printf("serving %zu thermostats for %d s; project %s\n", servers.size(), nSeconds,
                qPrintable(strProject));
    std::fflush(stdout);
    test::PumpFor(nSeconds * 1000);
    for (auto& pServer : servers)
        pServer->Stop();
}
