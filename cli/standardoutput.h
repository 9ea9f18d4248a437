#pragma once
// Standard output of the command-line tool as one device that every text
// stream of the run writes to, so that a failed write (a full disk, a
// failing device) is remembered with its reason and reported when the
// program ends instead of passing as success.

#include <QIODevice>

namespace kesta::cli {

class StandardOutput : public QIODevice
{
public:
    // The one device on file descriptor 1 (opened on first use).
    static StandardOutput &instance();

    // The system error of the first write that failed (0: none so far).
    int failure() const { return m_failure; }
    // Closes file descriptor 1; the system error when that failed (a file
    // system may report a lost write only then), 0 otherwise.
    int closeDescriptor();

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    StandardOutput();
    int m_failure = 0;
};

} // namespace kesta::cli
