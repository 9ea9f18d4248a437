#pragma once
// The wait dialog as a long operation sees it: shown with the end value of
// its progress bar and, when the operation can stop early, an enabled break
// button; advanced by the operation itself; asked between the operation's
// steps whether the operator wants it to stop.

namespace kesta {

class WaitProgress
{
public:
    virtual ~WaitProgress() = default;
    // Shows the dialog without blocking; the rest of the program is disabled.
    virtual void startWait(int max, bool canbreak) = 0;
    // Closes the dialog and enables the program again.
    virtual void stopWait() = 0;
    // Moves the progress bar (0 … max).
    virtual void setPosition(int position) = 0;
    // The operator pressed the break button since startWait.
    virtual bool breakRequested() const = 0;
};

} // namespace kesta
