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

void showNumber(QSpinBox *b, const NumberState &s)
{
    b->setValue(s.value);
    b->setEnabled(s.enabled);
}

} // namespace

QString DoorPageView::name(const char *base) const
{
    return QLatin1String(base) + (m_second ? QStringLiteral("_a") : QString());
}

QComboBox *DoorPageView::combo(const char *base, const QStringList &items)
{
    QComboBox *c = pagewidgets::choiceBox(this, name(base), items);
    connect(c, &QComboBox::activated, this, [this] {
        if (!m_updating)
            emit edited();
    });
    return c;
}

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

    ComboBox1 = combo("ComboBox1", dooritems::lockTypes());
    ComboBox2 = combo("ComboBox2", dooritems::soundModes());
    ComboBox3 = combo("ComboBox3", dooritems::soundModes());
    ComboBox20 = combo("ComboBox20", dooritems::indicationKinds());
    ComboBox4 = combo("ComboBox4", dooritems::readerModes());
    ComboBox5 = combo("ComboBox5", dooritems::crcModes());
    ComboBox6 = combo("ComboBox6", dooritems::contactModes());
    ComboBox7 = combo("ComboBox7", dooritems::contactModes());
    ComboBox8 = combo("ComboBox8", dooritems::lightModes());
    ComboBox21 = combo("ComboBox21", dooritems::soundDetails());
    ComboBox22 = combo("ComboBox22", dooritems::lightDetails());
    ComboBox23 = combo("ComboBox23", {});
    ComboBox23->setEnabled(false);
    if (!second)
        ComboBox9 = combo("ComboBox9", dooritems::contactModes());
    ComboBox10 = combo("ComboBox10", dooritems::autoAddModes());
    ComboBox11 = combo("ComboBox11", dooritems::orientations());
    ComboBox13 = combo("ComboBox13", dooritems::undefinedOrientation());
    ComboBox13->setCurrentIndex(0);
    ComboBox13->setEnabled(false);
    ComboBox12 = combo("ComboBox12", dooritems::keySizes());

    wiegandLengthSpin = new ClampingSpinBox(this);
    wiegandLengthSpin->setObjectName(name("SpinEdit2"));
    wiegandLengthSpin->setRange(kWiegandMin, kWiegandMax);
    ASpinEdit3 = new TenthsSpinBox(this);
    ASpinEdit3->setObjectName(name("ASpinEdit3"));
    ASpinEdit4 = new TenthsSpinBox(this);
    ASpinEdit4->setObjectName(name("ASpinEdit4"));
    fireGroupSpin = new ClampingSpinBox(this);
    fireGroupSpin->setObjectName(name("AdvSpinEdit1"));
    fireGroupSpin->setRange(0, kFireGroupMax);
    for (QSpinBox *b : {wiegandLengthSpin, static_cast<QSpinBox *>(ASpinEdit3), static_cast<QSpinBox *>(ASpinEdit4),
                        fireGroupSpin}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QSpinBox::valueChanged, this, [this] {
            if (!m_updating)
                emit edited();
        });
    }

    // The lists whose choice runs a rule of the page.
    const std::pair<QComboBox *, void (DoorPageView::*)()> rules[] = {
        {ComboBox1, &DoorPageView::lockChanged},
        {ComboBox4, &DoorPageView::readerChanged},
        {ComboBox20, &DoorPageView::kindChanged},
    };
    for (const auto &[box, rule] : rules) {
        connect(box, &QComboBox::activated, this, [this, rule = rule] {
            if (!m_updating)
                emit(this->*rule)();
        });
    }

    // External sound (byte 3) and light (byte 9) share their places with the
    // shared-output lists.
    QWidget *soundSlot = slot({ComboBox3, ComboBox20});
    QWidget *lightSlot = slot({ComboBox8, ComboBox21, ComboBox22, ComboBox23});
    QWidget *orientSlot = slot({ComboBox11, ComboBox13});

    QWidget *fireCell;
    if (second) {
        auto *note = new QLabel(doorlabels::fireInputOfAp1, this);
        note->setObjectName(QStringLiteral("Label_fire_a"));
        fireCell = cell(doorlabels::fireInput, note);
    } else {
        fireCell = cell(doorlabels::fireInput, ComboBox9);
    }

    auto *unit3 = new QLabel(doorlabels::seconds, this);
    auto *unit4 = new QLabel(doorlabels::seconds, this);
    helpLink = link(second ? QStringLiteral("Label38_a") : QStringLiteral("Label38"), QStringLiteral("что это?"), this);
    connect(helpLink, &QLabel::linkActivated, this, [this] { emit helpRequested(); });

    QWidget *keyCell = cell(doorlabels::keySize, ComboBox12);
    keyCell->setVisible(false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    QWidget *cells[] = {
        cell(doorlabels::lock, ComboBox1),
        cell(doorlabels::sound, ComboBox2),
        cell(doorlabels::extSound, soundSlot, &extSoundLabel),
        cell(doorlabels::reader, ComboBox4),
        cell(doorlabels::wiegandLength, wiegandLengthSpin),
        cell(doorlabels::crc, ComboBox5),
        cell(doorlabels::reed, ComboBox6),
        cell(doorlabels::exitButton, ComboBox7),
        cell(doorlabels::extLight, lightSlot, &extLightLabel),
        fireCell,
        cell(doorlabels::autoAdd, ComboBox10),
        cell(doorlabels::orientation, orientSlot),
        cell(doorlabels::pulse, ASpinEdit3, nullptr, unit3),
        cell(doorlabels::closeWait, ASpinEdit4, nullptr, unit4),
        cell(doorlabels::fireGroup, fireGroupSpin, nullptr, helpLink),
    };
    extSoundLabel->setObjectName(name("LabelExtSound"));
    extLightLabel->setObjectName(name("LabelExtLight"));
    constexpr int kRows = 5;
    for (int i = 0; i < int(std::size(cells)); ++i)
        grid->addWidget(cells[i], i % kRows, i / kRows);
    // The middle column holds the longest list items ("нормально-разомкнутый (NO)").
    grid->setColumnStretch(0, 20);
    grid->setColumnStretch(1, 25);
    grid->setColumnStretch(2, 20);

    digit = new QLabel(second ? QStringLiteral("2") : QStringLiteral("1"), this);
    digit->setObjectName(name("LabelApDigit"));
    QFont df = digit->font();
    df.setPixelSize(44);
    df.setBold(true);
    digit->setFont(df);
    digit->setStyleSheet(QStringLiteral("color: rgb(0,120,215);"));
    digit->setVisible(second);

    defaultsLink = pagewidgets::defaultsLink(second ? QStringLiteral("Label55") : QStringLiteral("Label37"), this);
    connect(defaultsLink, &QLabel::linkActivated, this, [this] { emit defaultsRequested(); });

    modeButton = new QPushButton(second ? doorlabels::accessPointMode : pagewidgets::kModeButtonText, this);
    modeButton->setObjectName(second ? QStringLiteral("Button24") : QStringLiteral("Button12"));
    connect(modeButton, &QPushButton::clicked, this, [this] { emit modeRequested(); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(digit);
    bottom->addSpacing(8);
    bottom->addWidget(defaultsLink);
    bottom->addStretch(1);
    bottom->addWidget(modeButton);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(grid);
    v->addStretch(1);
    v->addWidget(keyCell);
    v->addLayout(bottom);
}

void DoorPageView::show(const DoorForm &f)
{
    m_updating = true;
    showChoice(ComboBox1, f.lock);
    showChoice(ComboBox2, f.sound);
    showChoice(ComboBox3, f.extSound);
    showChoice(ComboBox4, f.reader);
    showNumber(wiegandLengthSpin, f.wiegandLen);
    showChoice(ComboBox5, f.crc);
    showChoice(ComboBox6, f.reed);
    showChoice(ComboBox7, f.exitButton);
    showChoice(ComboBox8, f.extLight);
    if (ComboBox9)
        showChoice(ComboBox9, f.fireInput);
    showChoice(ComboBox10, f.autoAdd);
    showChoice(ComboBox11, f.orientation);
    ComboBox13->setVisible(f.undefinedOrientation.visible);
    showNumber(ASpinEdit3, f.pulse);
    showNumber(ASpinEdit4, f.closeWait);
    ComboBox12->setCurrentIndex(f.keySize.index);
    showNumber(fireGroupSpin, f.fireGroup);
    showChoice(ComboBox20, f.kind);
    showChoice(ComboBox21, f.soundDetail);
    showChoice(ComboBox22, f.lightDetail);
    ComboBox23->setVisible(f.unusedDetail.visible);
    extSoundLabel->setText(f.extSoundLabel);
    extLightLabel->setText(f.extLightLabel);
    m_updating = false;
}

void DoorPageView::collect(DoorForm &f) const
{
    f.lock.index = ComboBox1->currentIndex();
    f.sound.index = ComboBox2->currentIndex();
    f.extSound.index = ComboBox3->currentIndex();
    f.reader.index = ComboBox4->currentIndex();
    f.wiegandLen.value = wiegandLengthSpin->value();
    f.crc.index = ComboBox5->currentIndex();
    f.reed.index = ComboBox6->currentIndex();
    f.exitButton.index = ComboBox7->currentIndex();
    f.extLight.index = ComboBox8->currentIndex();
    if (ComboBox9)
        f.fireInput.index = ComboBox9->currentIndex();
    f.autoAdd.index = ComboBox10->currentIndex();
    f.orientation.index = ComboBox11->currentIndex();
    f.pulse.value = ASpinEdit3->value();
    f.closeWait.value = ASpinEdit4->value();
    f.keySize.index = ComboBox12->currentIndex();
    f.fireGroup.value = fireGroupSpin->value();
    f.kind.index = ComboBox20->currentIndex();
    f.soundDetail.index = ComboBox21->currentIndex();
    f.lightDetail.index = ComboBox22->currentIndex();
}

} // namespace kesta
