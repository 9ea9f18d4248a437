#pragma once
// SIGTERM, SIGINT and SIGHUP as a Qt signal on the thread that made the
// watcher: the handler only writes the signal's number into a pipe, and a
// socket notifier hands it to the event loop, where the program can close
// its ports (and so remove their lock files) and end. One watcher at a
// time; the default handling comes back when it is destroyed.

#include <QObject>

class QSocketNotifier;

namespace kesta {

class TerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

    // False when the pipe or the handlers could not be set up.
    bool active() const { return m_notifier != nullptr; }

signals:
    void received(int signo);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kesta
