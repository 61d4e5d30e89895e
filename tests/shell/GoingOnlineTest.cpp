// Going online with more connections than the frame builds in one turn of
// the event loop: every connection is asked for once, in the document's
// order, and what happens between two turns (going offline, a new project)
// leaves no stale connection behind.
#include "ShellTestSupport.h"

#include "common/QtPrinters.h"

#include <QRegularExpression>

#include "comm/CController.h"
#include "comm/CProxy.h"
#include "res/CommandIds.h"

namespace {

class GoingOnlineTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(g_bWorkOffline);
        // No threads: each connection asked for only leaves its log line.
        Frame()->GetProxy().SetControllerFactory([](uint32_t) { return std::unique_ptr<CController>(); });
    }

    // Three turns' worth and a few more, under one location.
    std::vector<uint32_t> AddStats()
    {
        const uint32_t dwLocation = AddLocation(QStringLiteral("Campus"));
        std::vector<uint32_t> ids;
        for (size_t i = 0; i < 3 * CMainFrame::CONNECTIONS_PER_TURN + 3; ++i) {
            Elements::SPovYilData record;
            record.strName = QStringLiteral("Stat%1").arg(i);
            ids.push_back(CElementFactory::CreatePovYil(record, dwLocation));
        }
        return ids;
    }

    // The elements whose connection was asked for since the last call, in turn.
    std::vector<uint32_t> Asked()
    {
        static const QRegularExpression re(
            QStringLiteral("^CProxy::BuildNewController\\(\\)  unable to start controller thread for dwID = 0x([0-9a-f]+)$"));
        std::vector<uint32_t> ids;
        for (const QString& line : m_log)
            if (const QRegularExpressionMatch m = re.match(line); m.hasMatch())
                ids.push_back(m.captured(1).toUInt(nullptr, 16));
        m_log.clear();
        return ids;
    }

    void NewProject()
    {
        Doc()->SetModifiedFlag(false);
        m_pApp->OnCmdMsg(ID_FILE_NEW);
    }

    static std::vector<uint32_t> First(const std::vector<uint32_t>& ids, size_t n)
    {
        return {ids.begin(), ids.begin() + std::ptrdiff_t(n)};
    }
};

TEST_F(GoingOnlineTest, EveryConnectionIsAskedForOnceInTheDocumentsOrder)
{
    const std::vector<uint32_t> ids = AddStats();
    Asked();
    Frame()->SetWorkOffline(false);
    // The first turn at once, so a small project is online when the switch returns.
    EXPECT_EQ(Asked(), First(ids, CMainFrame::CONNECTIONS_PER_TURN));
    std::vector<uint32_t> rest;
    test::PumpUntil(
        [&] {
            const std::vector<uint32_t> more = Asked();
            rest.insert(rest.end(), more.begin(), more.end());
            return rest.size() >= ids.size() - CMainFrame::CONNECTIONS_PER_TURN;
        });
    test::PumpFor(20);
    const std::vector<uint32_t> more = Asked();
    rest.insert(rest.end(), more.begin(), more.end());
    EXPECT_EQ(rest, std::vector<uint32_t>(ids.begin() + CMainFrame::CONNECTIONS_PER_TURN, ids.end()));
}

TEST_F(GoingOnlineTest, WhatComesBetweenTwoTurnsDropsTheRest)
{
    // What happens between the first turn and the next; returns the
    // connections it asks for itself.
    struct Case
    {
        const char* name;
        std::function<std::vector<uint32_t>()> fnBetween;
    };
    const Case cases[] = {
        {"going offline",
         [this] {
             Frame()->SetWorkOffline(true);
             return std::vector<uint32_t>();
         }},
        // Its elements take the ids of the old one, each connected as added.
        {"a new project", [this] {
             NewProject();
             return AddStats();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame()->SetWorkOffline(true);
        NewProject();
        const std::vector<uint32_t> ids = AddStats();
        Asked();
        Frame()->SetWorkOffline(false);
        ASSERT_EQ(Asked(), First(ids, CMainFrame::CONNECTIONS_PER_TURN));
        const std::vector<uint32_t> between = c.fnBetween();
        test::PumpFor(50);
        EXPECT_FALSE(m_log.join(u'\n').contains(u"will not create connection")) << "turns ran while offline";
        EXPECT_EQ(Asked(), between);
    }
}

} // namespace
