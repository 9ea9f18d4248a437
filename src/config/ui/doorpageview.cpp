/*
 * The controls of one door page are built here and mirror a DoorForm: show() writes the form into
 * the controls, and collect() reads the operator's values back without applying any rule. Every
 * list made by combo() and every spin box emits edited() on an operator change. The lock, reader
 * and indication-kind lists also emit their own signal for the rules that the configuration page
 * connects. The links and the mode button only emit requests. m_updating silences these signals
 * while show() fills the controls. One class serves both access points: when second is set, object
 * names get the suffix "_a", a note replaces the fire-alarm list and the large digit is shown.
 */
#include "doorpageview.h"

#include "clampingspinbox.h"
#include "pagewidgets.h"
#include "tenthsspinbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kesta {

using pagewidgets::link;
using pagewidgets::showChoice;

namespace {

// Unlike the converter's showSpin, the range is left as set at construction, so QSpinBox clamps
// the value into it.
void showNumber(QSpinBox *b, const NumberState &s)
{
    b->setValue(s.value);
    b->setEnabled(s.enabled);
}

} // namespace

QString DoorPageView::name(const char *base) const
{
    // "ComboBox1" becomes "ComboBox1_a" on the second page, which keeps the object names of the
    // two pages apart.
    return QLatin1String(base) + (m_second ? QStringLiteral("_a") : QString());
}

QComboBox *DoorPageView::combo(const char *base, const QStringList &items)
{
    QComboBox *c = pagewidgets::choiceBox(this, name(base), items);
    // activated fires on the operator's choice; the m_updating check also covers signals raised
    // while show() runs.
    connect(c, &QComboBox::activated, this, [this] {
        if (!m_updating)
            emit edited();
    });
    return c;
}

// The given lists share one horizontal row in a single grid cell, and the row takes the cell's
// full width.
QWidget *DoorPageView::slot(std::initializer_list<QComboBox *> lists)
{
    auto *w = new QWidget(this);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QComboBox *c : lists)
        l->addWidget(c);
    return w;
}

QWidget *DoorPageView::cell(const QString &label, QWidget *control, QLabel **labelOut, QWidget *extra)
{
    return pagewidgets::labelledCell(this, label, control, labelOut, extra);
}

DoorPageView::DoorPageView(bool second, QWidget *parent)
    : QWidget(parent)
    , m_second(second)
{
    setObjectName(second ? QStringLiteral("TabSheet7") : QStringLiteral("TabSheet6"));

    m_lock = combo("ComboBox1", dooritems::lockTypes());
    m_sound = combo("ComboBox2", dooritems::soundModes());
    m_extSound = combo("ComboBox3", dooritems::soundModes());
    m_indicationKind = combo("ComboBox20", dooritems::indicationKinds());
    m_reader = combo("ComboBox4", dooritems::readerModes());
    m_crc = combo("ComboBox5", dooritems::crcModes());
    m_reed = combo("ComboBox6", dooritems::contactModes());
    m_exitButton = combo("ComboBox7", dooritems::contactModes());
    m_extLight = combo("ComboBox8", dooritems::lightModes());
    m_soundDetail = combo("ComboBox21", dooritems::soundDetails());
    m_lightDetail = combo("ComboBox22", dooritems::lightDetails());
    // This list has no items and stays disabled; show() changes only its visibility and collect()
    // never reads it.
    m_unusedDetail = combo("ComboBox23", {});
    m_unusedDetail->setEnabled(false);
    // On the second page m_fireInput stays null, and show() and collect() check for that.
    if (!second)
        m_fireInput = combo("ComboBox9", dooritems::contactModes());
    m_autoAdd = combo("ComboBox10", dooritems::autoAddModes());
    m_orientation = combo("ComboBox11", dooritems::orientations());
    // Fixed at its first item and disabled. show() only toggles its visibility, and collect()
    // never reads it.
    m_undefinedOrientation = combo("ComboBox13", dooritems::undefinedOrientation());
    m_undefinedOrientation->setCurrentIndex(0);
    m_undefinedOrientation->setEnabled(false);
    m_keySize = combo("ComboBox12", dooritems::keySizes());

    m_wiegandLength = new ClampingSpinBox(this);
    m_wiegandLength->setObjectName(name("SpinEdit2"));
    m_wiegandLength->setRange(kWiegandMin, kWiegandMax);
    m_pulse = new TenthsSpinBox(this);
    m_pulse->setObjectName(name("ASpinEdit3"));
    m_closeWait = new TenthsSpinBox(this);
    m_closeWait->setObjectName(name("ASpinEdit4"));
    m_fireGroup = new ClampingSpinBox(this);
    m_fireGroup->setObjectName(name("AdvSpinEdit1"));
    m_fireGroup->setRange(0, kFireGroupMax);
    for (QSpinBox *b : {m_wiegandLength, static_cast<QSpinBox *>(m_pulse), static_cast<QSpinBox *>(m_closeWait),
                        m_fireGroup}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // valueChanged also fires on setValue, so the m_updating check keeps show() from emitting
        // edited().
        connect(b, &QSpinBox::valueChanged, this, [this] {
            if (!m_updating)
                emit edited();
        });
    }

    // The lists whose choice runs a rule of the page.
    const std::pair<QComboBox *, void (DoorPageView::*)()> rules[] = {
        {m_lock, &DoorPageView::lockChanged},
        {m_reader, &DoorPageView::readerChanged},
        {m_indicationKind, &DoorPageView::kindChanged},
    };
    for (const auto &[box, rule] : rules) {
        // The init-capture copies the structured binding, which a lambda cannot capture by name
        // before C++20. This connection follows the edited() one made in combo(), so edited() is
        // emitted first, then the rule signal.
        connect(box, &QComboBox::activated, this, [this, rule = rule] {
            if (!m_updating)
                emit(this->*rule)();
        });
    }

    // External sound (byte 3) and light (byte 9) share their places with the
    // shared-output lists.
    QWidget *soundSlot = slot({m_extSound, m_indicationKind});
    QWidget *lightSlot = slot({m_extLight, m_soundDetail, m_lightDetail, m_unusedDetail});
    QWidget *orientSlot = slot({m_orientation, m_undefinedOrientation});

    QWidget *fireCell;
    if (second) {
        auto *note = new QLabel(doorlabels::fireInputOfAp1(), this);
        note->setObjectName(QStringLiteral("Label_fire_a"));
        fireCell = cell(doorlabels::fireInput(), note);
    } else {
        fireCell = cell(doorlabels::fireInput(), m_fireInput);
    }

    auto *pulseUnit = new QLabel(doorlabels::seconds(), this);
    auto *closeWaitUnit = new QLabel(doorlabels::seconds(), this);
    m_helpLink = link(second ? QStringLiteral("Label38_a") : QStringLiteral("Label38"), tr("что это?"), this);
    connect(m_helpLink, &QLabel::linkActivated, this, [this] { emit helpRequested(); });

    // The key-size cell is hidden, yet show() and collect() still set and read m_keySize.
    QWidget *keyCell = cell(doorlabels::keySize(), m_keySize);
    keyCell->setVisible(false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // m_extSoundLabel and m_extLightLabel are filled through cell()'s label out-parameter, so
    // their object names can only be set after this array is built.
    QWidget *cells[] = {
        cell(doorlabels::lock(), m_lock),
        cell(doorlabels::sound(), m_sound),
        cell(doorlabels::extSound(), soundSlot, &m_extSoundLabel),
        cell(doorlabels::reader(), m_reader),
        cell(doorlabels::wiegandLength(), m_wiegandLength),
        cell(doorlabels::crc(), m_crc),
        cell(doorlabels::reed(), m_reed),
        cell(doorlabels::exitButton(), m_exitButton),
        cell(doorlabels::extLight(), lightSlot, &m_extLightLabel),
        fireCell,
        cell(doorlabels::autoAdd(), m_autoAdd),
        cell(doorlabels::orientation(), orientSlot),
        cell(doorlabels::pulse(), m_pulse, nullptr, pulseUnit),
        cell(doorlabels::closeWait(), m_closeWait, nullptr, closeWaitUnit),
        cell(doorlabels::fireGroup(), m_fireGroup, nullptr, m_helpLink),
    };
    m_extSoundLabel->setObjectName(name("LabelExtSound"));
    m_extLightLabel->setObjectName(name("LabelExtLight"));
    // The 15 cells fill three columns of five: lock through Wiegand length, CRC through the fire
    // input, and auto-add through the fire group.
    constexpr int kRows = 5;
    for (int i = 0; i < int(std::size(cells)); ++i)
        grid->addWidget(cells[i], i % kRows, i / kRows);
    // The middle column holds the longest list items ("нормально-разомкнутый (NO)").
    grid->setColumnStretch(0, 20);
    grid->setColumnStretch(1, 25);
    grid->setColumnStretch(2, 20);

    // The digit starts visible only on the second page; setDigitShown can change that later.
    m_digit = new QLabel(second ? QStringLiteral("2") : QStringLiteral("1"), this);
    m_digit->setObjectName(name("LabelApDigit"));
    QFont df = m_digit->font();
    df.setPixelSize(44);
    df.setBold(true);
    m_digit->setFont(df);
    m_digit->setStyleSheet(QStringLiteral("color: rgb(0,120,215);"));
    m_digit->setVisible(second);

    m_defaultsLink = pagewidgets::defaultsLink(second ? QStringLiteral("Label55") : QStringLiteral("Label37"), this);
    connect(m_defaultsLink, &QLabel::linkActivated, this, [this] { emit defaultsRequested(); });

    m_modeButton = new QPushButton(second ? doorlabels::accessPointMode() : pagewidgets::modeButtonText(), this);
    m_modeButton->setObjectName(second ? QStringLiteral("Button24") : QStringLiteral("Button12"));
    connect(m_modeButton, &QPushButton::clicked, this, [this] { emit modeRequested(); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_digit);
    bottom->addSpacing(8);
    bottom->addWidget(m_defaultsLink);
    bottom->addStretch(1);
    bottom->addWidget(m_modeButton);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(grid);
    v->addStretch(1);
    v->addWidget(keyCell);
    v->addLayout(bottom);
}

void DoorPageView::setDigitShown(bool shown)
{
    m_digit->setVisible(shown);
}

void DoorPageView::setModeButtonText(const QString &text)
{
    m_modeButton->setText(text);
}

QString DoorPageView::modeButtonText() const
{
    return m_modeButton->text();
}

// Every control is set inside the m_updating window, so none of the signals connected in the
// constructor are emitted. Key size is set by index alone, and the two output labels take their
// text from the form.
void DoorPageView::show(const DoorForm &f)
{
    m_updating = true;
    showChoice(m_lock, f.lock);
    showChoice(m_sound, f.sound);
    showChoice(m_extSound, f.extSound);
    showChoice(m_reader, f.reader);
    showNumber(m_wiegandLength, f.wiegandLen);
    showChoice(m_crc, f.crc);
    showChoice(m_reed, f.reed);
    showChoice(m_exitButton, f.exitButton);
    showChoice(m_extLight, f.extLight);
    if (m_fireInput)
        showChoice(m_fireInput, f.fireInput);
    showChoice(m_autoAdd, f.autoAdd);
    showChoice(m_orientation, f.orientation);
    m_undefinedOrientation->setVisible(f.undefinedOrientation.visible);
    showNumber(m_pulse, f.pulse);
    showNumber(m_closeWait, f.closeWait);
    m_keySize->setCurrentIndex(f.keySize.index);
    showNumber(m_fireGroup, f.fireGroup);
    showChoice(m_indicationKind, f.kind);
    showChoice(m_soundDetail, f.soundDetail);
    showChoice(m_lightDetail, f.lightDetail);
    m_unusedDetail->setVisible(f.unusedDetail.visible);
    m_extSoundLabel->setText(f.extSoundLabel);
    m_extLightLabel->setText(f.extLightLabel);
    m_updating = false;
}

// Only the controls that show() sets from a choice or number are read. The fire input is skipped
// when the list is null (second page), leaving that field of f as it was; the undefined
// orientation and unused detail lists are never read.
void DoorPageView::collect(DoorForm &f) const
{
    f.lock.index = m_lock->currentIndex();
    f.sound.index = m_sound->currentIndex();
    f.extSound.index = m_extSound->currentIndex();
    f.reader.index = m_reader->currentIndex();
    f.wiegandLen.value = m_wiegandLength->value();
    f.crc.index = m_crc->currentIndex();
    f.reed.index = m_reed->currentIndex();
    f.exitButton.index = m_exitButton->currentIndex();
    f.extLight.index = m_extLight->currentIndex();
    if (m_fireInput)
        f.fireInput.index = m_fireInput->currentIndex();
    f.autoAdd.index = m_autoAdd->currentIndex();
    f.orientation.index = m_orientation->currentIndex();
    f.pulse.value = m_pulse->value();
    f.closeWait.value = m_closeWait->value();
    f.keySize.index = m_keySize->currentIndex();
    f.fireGroup.value = m_fireGroup->value();
    f.kind.index = m_indicationKind->currentIndex();
    f.soundDetail.index = m_soundDetail->currentIndex();
    f.lightDetail.index = m_lightDetail->currentIndex();
}

} // namespace kesta
