#pragma once
// The debug console: every packet the program sends and receives, coloured so
// that command, length and each tag element stand out, and a command line
// that sends a hand-typed command to the selected device. Packets are traced
// only while the window shows and the direction's box is ticked.

#include "appcontext.h"

#include <QDialog>
#include <QMetaObject>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class TraceView;

class DebugConsole : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 895;
    static constexpr int kHeight = 299;
    static constexpr int kBarHeight = 35;
    static constexpr int kTimeoutMs = 2000;

    explicit DebugConsole(AppContext &ctx, QWidget *parent = nullptr);
    ~DebugConsole() override;

    // True when the configuration page's access-point selector shows and
    // access point 2 is chosen: the typed command then addresses it.
    void setAp2Chosen(std::function<bool()> f) { m_ap2Chosen = std::move(f); }

    void clearTrace();                          // "Clear"
    void saveTrace();                           // "Save"
    void onCommandEdited(const QString &text);  // the frame start follows the command's length
    void sendCommand();                         // "Send", Return in the command field
    void openServicePage();                     // "Сервис"

signals:
    // The console was closed (the status bar's double-click counter restarts).
    void closed();
    // The operator asked for the service page.
    void serviceRequested();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    // Traces reach the view only while the window shows.
    void setTracing(bool on);
    void updateTraceSwitch();

    AppContext &m_ctx;
    std::function<bool()> m_ap2Chosen;
    TraceView *m_traceView;
    QPushButton *m_clearButton;    // "Clear"
    QPushButton *m_saveButton;     // "Save"
    QCheckBox *m_sentBox;          // "TX"
    QCheckBox *m_receivedBox;      // "RX"
    QLabel *m_frameStartLabel;     // frame start and length of the typed command
    QLineEdit *m_commandEdit;      // command payload, hex digits
    QLabel *m_frameEndLabel;       // frame end byte
    QPushButton *m_sendButton;     // "Send"
    QPushButton *m_serviceButton;  // "Сервис": the service page of the main window
    QMetaObject::Connection m_traceConnection;
    bool m_tracing = false;
    bool m_centred = false;
};

} // namespace kesta
