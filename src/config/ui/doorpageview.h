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

    // Controls by their form names without the "_a" suffix (e.g. "ComboBox4").
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8,
        *ComboBox9 = nullptr, *ComboBox10, *ComboBox11, *ComboBox12, *ComboBox13, *ComboBox20, *ComboBox21,
        *ComboBox22, *ComboBox23;
    QSpinBox *wiegandLengthSpin;
    TenthsSpinBox *ASpinEdit3, *ASpinEdit4;
    QSpinBox *fireGroupSpin;
    QLabel *extSoundLabel, *extLightLabel;
    QLabel *digit;          // the large access-point number
    QLabel *defaultsLink;   // Label37 / Label55
    QLabel *helpLink;       // Label38 / Label38_a
    QPushButton *modeButton; // Button12 / Button24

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
    bool m_updating = false;
};

} // namespace kesta
