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
    void setAp2Chosen(std::function<bool()> f) { m_ap2 = std::move(f); }

    TraceView *traceView;
    QPushButton *Button1;    // "Clear"
    QPushButton *ButtonSave; // "Save"
    QCheckBox *tx;
    QCheckBox *rx;
    QLabel *Label1;          // frame start and length of the typed command
    QLineEdit *commandEdit;        // command payload, hex digits
    QLabel *Label2;          // frame end byte
    QPushButton *Button2;    // "Send"
    QPushButton *ButtonService; // "Сервис": the service page of the main window

    void clearTrace();                          // Button1
    void saveTrace();                           // ButtonSave
    void onCommandEdited(const QString &text);  // commandEdit: Label1 follows the length
    void sendCommand();                         // Button2, Return in commandEdit
    void openServicePage();                     // ButtonService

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
    std::function<bool()> m_ap2;
    QMetaObject::Connection m_traceConnection;
    bool m_tracing = false;
    bool m_centred = false;
};

} // namespace kesta
