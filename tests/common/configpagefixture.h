#pragma once
// The configuration page on the link of a simulated site, with scripted
// message boxes and the busy state, as the main window sets it up.

#include "busyguard.h"
#include "configpage.h"
#include "hexcodec.h"
#include "scriptedprompt.h"
#include "simcontext.h"

#include <QTest>
#include <QWidget>

namespace kesta::test {

struct ConfigPageFixture : SimLink
{
    // settings: the app's settings, when the page needs them.
    explicit ConfigPageFixture(const QString &site, AppSettings *settings = nullptr)
        : SimLink(site)
    {
        ctx = linkContext(*this);
        ctx.prompt = &prompt;
        ctx.busy = &busy;
        ctx.settings = settings;
        window.resize(685, 678);
        page = new ConfigPage(ctx, &window);
        busy.setPageArea(page);
    }
    // Selects a device afresh, so page selection runs even for the entry
    // selected already. Waits a while for the device to reach the tree: a hub's
    // table may still be on its way on a slow machine.
    bool select(quint32 sn)
    {
        int index = -1;
        const bool found = QTest::qWaitFor([&] {
            for (int i = 0; i < reg.count(); ++i)
                if (reg.entries()[size_t(i)].data == sn)
                    index = i;
            return index >= 0;
        }, 5000);
        reg.select(-1);
        return found && reg.select(index);
    }
    // "Записать", answering the question that shows what it changes with "Да".
    void write()
    {
        prompt.answers.enqueue(Prompt::Answer::Yes);
        page->writeConfiguration();
        prompt.answers.clear();
    }
    // The last question the prompt was asked (the preview of a write).
    const ScriptedPrompt::Call *lastQuestion() const
    {
        for (auto it = prompt.calls.crbegin(); it != prompt.calls.crend(); ++it)
            if (it->kind == QLatin1String("question"))
                return &*it;
        return nullptr;
    }
    // The page in the main window's size, inside its tab frame, for pictures by eye.
    void sizeLikeMainWindow()
    {
        window.setFixedSize(685, 678);
        page->setGeometry(0, 0, 677, 480);
    }
    // Starts the site and shows the page in the main window's size.
    bool startForPictures()
    {
        if (!start())
            return false;
        sizeLikeMainWindow();
        window.show();
        return true;
    }
    // The simulator's "state" line of a device.
    QString state(quint32 sn) { return sim.command(QStringLiteral("state ") + serialText(sn)); }
    // The record a simulated device holds for access point ap (1 or 2).
    QString record(quint32 sn, int ap = 1)
    {
        const QString s = state(sn);
        const QString key = QStringLiteral("record%1=").arg(ap);
        const qsizetype at = s.indexOf(key);
        if (at < 0)
            return QString();
        const qsizetype from = at + key.size();
        const qsizetype end = s.indexOf(QLatin1Char(' '), from);
        return s.mid(from, end < 0 ? -1 : end - from).toUpper();
    }

    ScriptedPrompt prompt;
    BusyState busy;
    AppContext ctx;
    QWidget window;
    ConfigPage *page = nullptr;
};

} // namespace kesta::test
