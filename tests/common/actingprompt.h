#pragma once
// A ScriptedPrompt that runs an action first at its next question or
// access-point choice: what happens on the site while a box is open (an
// adapter reconnected, another device selected).

#include "scriptedprompt.h"

#include <functional>
#include <utility>

namespace kesta::test {

struct ActingPrompt : ScriptedPrompt
{
    std::function<void()> beforeNextAnswer;

    Answer question(Icon icon, const QString &title, const QString &text, bool withCancel,
                    Answer defaultAnswer) override
    {
        act();
        return ScriptedPrompt::question(icon, title, text, withCancel, defaultAnswer);
    }
    std::optional<AccessPoint> chooseAccessPoint() override
    {
        act();
        return ScriptedPrompt::chooseAccessPoint();
    }
    void act()
    {
        if (const std::function<void()> f = std::exchange(beforeNextAnswer, {}))
            f();
    }
};

} // namespace kesta::test
