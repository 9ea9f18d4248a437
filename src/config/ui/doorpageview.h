#pragma once
// The widgets of one door page (TabSheet6 for access point 1, TabSheet7 for
// access point 2). It mirrors a DoorForm: show() puts the state into the
// controls, collect() takes the operator's values back. Rules live in
// doorform.h; the configuration page wires the two together.

#include "doorform.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QGridLayout;

namespace kesta {

class TenthsSpinBox;

class DoorPageView : public QWidget
{
    Q_OBJECT
public:
    explicit DoorPageView(bool second, QWidget *parent = nullptr);

    bool second() const { return m_second; }
    void show(const DoorForm &f);
    void collect(DoorForm &f) const;

    // The large access-point number beside the standard-settings link:
    // shown with the access-point selector.
    void setDigitShown(bool shown);
    // Text of the working-mode button; the dialog's title when it opens.
    void setModeButtonText(const QString &text);
    QString modeButtonText() const;

signals:
    // The operator changed a value (any control).
    void edited();
    void lockChanged();
    void readerChanged();
    void kindChanged();
    void defaultsRequested();
    void helpRequested();
    void modeRequested();

private:
    QString name(const char *base) const;
    QComboBox *combo(const char *base, const QStringList &items);
    // One place of the grid shared by lists of which one shows at a time.
    QWidget *slot(std::initializer_list<QComboBox *> lists);
    QWidget *cell(const QString &label, QWidget *control, QLabel **labelOut = nullptr, QWidget *extra = nullptr);

    bool m_second;
    // Lists in record order; the fire-alarm input only on the page of access point 1.
    QComboBox *m_lock, *m_sound, *m_extSound, *m_reader, *m_crc, *m_reed, *m_exitButton, *m_extLight;
    QComboBox *m_fireInput = nullptr;
    QComboBox *m_autoAdd, *m_orientation, *m_keySize;
    // In place of the orientation with two access points.
    QComboBox *m_undefinedOrientation;
    // Shared sound/light output: its kind and the details of each kind.
    QComboBox *m_indicationKind, *m_soundDetail, *m_lightDetail, *m_unusedDetail;
    QSpinBox *m_wiegandLength;
    TenthsSpinBox *m_pulse, *m_closeWait;
    QSpinBox *m_fireGroup;
    QLabel *m_extSoundLabel, *m_extLightLabel;
    QLabel *m_digit;           // the large access-point number
    QLabel *m_defaultsLink;    // "Показать стандартные настройки"
    QLabel *m_helpLink;        // "что это?" beside the fire-alarm group
    QPushButton *m_modeButton; // the working-mode button
    bool m_updating = false;
};

} // namespace kesta
