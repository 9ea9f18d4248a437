/*
 * Builds the radio settings page and mirrors it onto a RadioForm. Each control is created with a
 * pointer to its field in m_form and kept in one of four binding lists. collect() copies every
 * control into the form. showForm() copies the form back and then runs the onShow callbacks, which
 * set enabling, visibility and labels from the form's derived state. An operator edit collects the
 * form and, if the control has a rule, runs it and re-shows the whole page. There is one scroll
 * panel per format, of which only the form's current panel is visible. Records go in and out
 * through radio::decode and radio::encode.
 */
#include "radiopageview.h"

#include "clampingspinbox.h"
#include "prompt.h"
#include "pagewidgets.h"
#include "tenthsspinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kesta {

namespace L = radiolabels;

namespace {

void enableAll(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

void showAll(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setVisible(on);
}

// A long label in a narrow place: wrapped after the words of firstLine.
void narrow(QLabel *l, const QString &firstLine)
{
    l->setWordWrap(true);
    // The maximum width is the advance of firstLine plus 6 pixels, so the label breaks after those
    // words and the rest goes to later lines.
    l->setMaximumWidth(l->fontMetrics().horizontalAdvance(firstLine) + 6);
}

} // namespace

// --- building ---------------------------------------------------------------

QComboBox *RadioPageView::choice(const QString &name, const QStringList &items, int *value, Rule rule)
{
    // value points into m_form, which lives as long as the view; the stored value is the item
    // index.
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    // Lists show their items whole; long labels wrap instead.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // activated comes only from the operator, so showForm()'s setCurrentIndex() never starts a
    // rule. An empty rule means edited() only collects.
    connect(c, &QComboBox::activated, this, [this, rule] { edited(rule); });
    m_choices.emplace_back(c, value);
    return c;
}

TenthsSpinBox *RadioPageView::time(const QString &name, double *value)
{
    auto *b = new TenthsSpinBox(this);
    b->setObjectName(name);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // valueChanged also fires when showForm() sets the value, and edited() then ignores it through
    // m_updating. A time has no rule, so typing in it never re-shows the page.
    connect(b, &QSpinBox::valueChanged, this, [this] { edited({}); });
    // The box holds tenths: collect() stores value / 10 seconds, so 25 becomes 2.5.
    m_times.emplace_back(b, value);
    return b;
}

QSpinBox *RadioPageView::number(const QString &name, int *value, int min, int max)
{
    auto *b = new ClampingSpinBox(this);
    b->setObjectName(name);
    b->setRange(min, max);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(b, &QSpinBox::valueChanged, this, [this] { edited({}); });
    m_numbers.emplace_back(b, value);
    return b;
}

QCheckBox *RadioPageView::flag(const QString &name, const QString &text, bool *value, Rule rule)
{
    auto *c = new QCheckBox(text, this);
    c->setObjectName(name);
    // Unlike activated, toggled also fires on programmatic changes; the m_updating guard absorbs
    // those.
    connect(c, &QCheckBox::toggled, this, [this, rule] { edited(rule); });
    m_flags.emplace_back(c, value);
    return c;
}

QGroupBox *RadioPageView::group(const QString &title)
{
    auto *g = new QGroupBox(title, this);
    auto *grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // The six columns hold two label/control/extra triples, 0 to 2 and 3 to 5. Only the control
    // columns stretch, so labels keep their width.
    for (int c : {1, 2, 4, 5})
        grid->setColumnStretch(c, 1);
    return g;
}

QLabel *RadioPageView::row(QGroupBox *g, const QString &label, QWidget *a, QWidget *b, int column)
{
    auto *grid = static_cast<QGridLayout *>(g->layout());
    // An empty grid starts at row 0. Column 0 opens a new row, and any other column joins the last
    // row: after rows 0 and 1, a call with column 3 puts its label in row 1, column 3, beside that
    // row's first triple.
    const int r = grid->count() == 0 ? 0 : (column == 0 ? grid->rowCount() : grid->rowCount() - 1);
    auto *l = new QLabel(label, g);
    l->setObjectName(a->objectName() + QStringLiteral("_label"));
    grid->addWidget(l, r, column);
    if (b) {
        grid->addWidget(a, r, column + 1);
        grid->addWidget(b, r, column + 2);
    } else {
        // Without a second widget, the control spans both control columns.
        grid->addWidget(a, r, column + 1, 1, 2);
    }
    return l;
}

QLabel *RadioPageView::above(QGroupBox *g, const QString &label, QWidget *control)
{
    auto *grid = static_cast<QGridLayout *>(g->layout());
    // The label spans the left triple and the control goes on the next row, for places too narrow
    // for a label beside its control.
    const int r = grid->count() == 0 ? 0 : grid->rowCount();
    auto *l = new QLabel(label, g);
    l->setObjectName(control->objectName() + QStringLiteral("_label"));
    grid->addWidget(l, r, 0, 1, 3);
    grid->addWidget(control, r + 1, 0, 1, 3);
    return l;
}

QWidget *RadioPageView::stack(std::initializer_list<QWidget *> groups)
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    for (QWidget *g : groups)
        v->addWidget(g);
    // The trailing stretch keeps the groups at the top of the column.
    v->addStretch(1);
    return w;
}

QWidget *RadioPageView::fobButtons(const QString &prefix, std::array<bool, 4> &bt, const QStringList &texts,
                                   int columns)
{
    auto *w = new QWidget(this);
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(flag(prefix + QString::number(i + 1), texts[i], &bt[size_t(i)]), i / columns, i % columns);
    // An empty stretching column after the last one keeps the check boxes packed at the left.
    grid->setColumnStretch(columns, 1);
    return w;
}

QComboBox *RadioPageView::lineRow(QGroupBox *g, const QString &label, const QString &name, const QString &modeName,
                                  const QStringList &lines, int &line, int &mode, Rule rule)
{
    // The contact list carries no rule; only the line list runs rule. The contact list is returned
    // so the caller can tie its enabling to form state.
    QComboBox *m = choice(modeName, radioitems::contacts(), &mode);
    row(g, label, choice(name, lines, &line, std::move(rule)), m);
    return m;
}

QGroupBox *RadioPageView::fobGroup(const QString &prefix, std::array<bool, 4> &bt)
{
    QGroupBox *g = group(L::fobButtons());
    static_cast<QGridLayout *>(g->layout())
        ->addWidget(fobButtons(prefix, bt, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                            QStringLiteral("4")}),
                    0, 0, 1, 3);
    return g;
}

QScrollArea *RadioPageView::makePanel(RadioFormat format, const char *name, QWidget *content)
{
    auto *area = new QScrollArea(this);
    area->setObjectName(QLatin1String(name));
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the area's width and the horizontal bar stays off, so panels scroll only
    // vertically.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    // The page's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The area is stored by format index, which the visibility callback and scrollToTop() rely on.
    m_panels[size_t(format)] = area;
    return area;
}

void RadioPageView::wiegandGroup(QGroupBox *g, const std::array<QString, 3> &names, int &type, int &length, int &crc,
                                 RadioFormat panel, bool *detail)
{
    // Only the type list runs a rule, and it passes this panel's format to wiegandRule.
    QComboBox *t = choice(names[0], radioitems::wiegandTypes(), &type, [this, panel] { radio::wiegandRule(m_form, panel); });
    QSpinBox *len = number(names[1], &length, kWiegandMin, kWiegandMax);
    QComboBox *c = choice(names[2], radioitems::crcChecks(), &crc);
    // In half the panel's width the type list stands below its label and
    // the length's label takes two lines.
    if (panel == RadioFormat::Reader)
        row(g, L::type(), t);
    else
        above(g, L::type(), t);
    QLabel *lenLabel = row(g, L::wiegandLength(), len);
    QLabel *crcLabel = row(g, L::wiegandCrc(), c);
    if (panel != RadioFormat::Reader)
        narrow(lenLabel, tr("Длина Wiegand с учетом"));
    // The lambda copies detail, a pointer into m_form, so each showForm() reads the current flag.
    onShow([=] { enableAll({lenLabel, len, crcLabel, c}, *detail); });
}

QWidget *RadioPageView::buildRelayPanel()
{
    auto *w = new QWidget(this);
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // Row 0 holds the auto-enrol flag, the four relay groups take rows 1 to 4, and row 5 absorbs
    // the spare height.
    grid->addWidget(flag(QStringLiteral("CheckBox3"), L::autoEnrol(), &m_form.s.autoEnrol), 0, 0);
    for (int i = 0; i < 4; ++i) {
        RadioSettings::Relay &r = m_form.s.relay[size_t(i)];
        const QString prefix = QStringLiteral("relay%1_").arg(i + 1);
        // Mode and pulse length in one row, the fob buttons below.
        QGroupBox *g = group(L::relayGroup(i + 1));
        row(g, L::mode(), choice(prefix + QStringLiteral("mode"), radioitems::relayModes(), &r.mode,
                               [this, i] { radio::relayModeRule(m_form, i); }));
        TenthsSpinBox *t = time(prefix + QStringLiteral("time"), &r.time);
        // Column 3 puts the pulse length in the same row as the mode.
        QLabel *tl = row(g, L::pulseLength(), t, nullptr, 3);
        QStringList texts;
        for (int b = 0; b < 4; ++b)
            texts << L::relayButton(b + 1);
        // The fob buttons take row 1 across all six columns.
        static_cast<QGridLayout *>(g->layout())->addWidget(fobButtons(prefix + QStringLiteral("bt"), r.fobButtons, texts), 1, 0, 1, 6);
        // [=, this] copies i, t and tl, so each relay's time follows its own relayTimeEnabled
        // entry.
        onShow([=, this] { enableAll({tl, t}, m_form.relayTimeEnabled[size_t(i)]); });
        grid->addWidget(g, 1 + i, 0);
    }
    grid->setRowStretch(5, 1);
    return w;
}

QWidget *RadioPageView::buildReaderPanel()
{
    RadioSettings &s = m_form.s;
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    QGroupBox *out = group(L::wiegandOut());
    wiegandGroup(out, {QStringLiteral("ComboBox31"), QStringLiteral("AdvSpinEdit5"), QStringLiteral("ComboBox32")},
                 s.wiegandType, s.wiegandLen, s.wiegandCrc, RadioFormat::Reader, &m_form.readerWiegandDetail);
    row(out, L::buttonCode(), choice(QStringLiteral("ComboBox37"), radioitems::buttonCodes(), &s.buttonCode));
    QGroupBox *loops = group(L::loops());
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("radio_input%1").arg(i + 1);
        // The references chosen by i bind the first and the second loop's line and contact fields.
        QComboBox *m = lineRow(loops, L::loopInput(i + 1), name, name + QStringLiteral("_mode"), radioitems::inputsA(),
                               i == 0 ? s.loop1Line : s.loop2Line,
                               i == 0 ? s.loop1Contact : s.loop2Contact,
                               [this, i] { radio::readerLoopRule(m_form, i); });
        onShow([=, this] { m->setEnabled(m_form.readerLoopModeEnabled[size_t(i)]); });
    }
    v->addWidget(out);
    v->addWidget(loops);
    v->addStretch(1);
    return w;
}

QWidget *RadioPageView::buildBarrierPanel(RadioFormat format)
{
    // Both barrier formats share this builder. lights picks the lights barrier's settings and
    // state, and the prefix (barrier1_ or barrier2_) keeps their object names apart.
    const bool lights = format == RadioFormat::BarrierLights;
    RadioSettings::Barrier &b = lights ? m_form.s.lightsBarrier : m_form.s.barrier;
    RadioForm::BarrierState *st = lights ? &m_form.lightsBarrier : &m_form.barrier;
    const QString p = lights ? QStringLiteral("barrier2_") : QStringLiteral("barrier1_");
    const auto name = [&p](const char *field) { return p + QLatin1String(field); };

    // The photocell across the panel.
    QGroupBox *photo = group(L::photocell());
    QComboBox *safeMode = lineRow(photo, L::input(), name("safe_input"), name("safe_inputmode"), radioitems::inputsA(),
                                  b.photocellLine, b.photocellContact,
                                  [this, format] { radio::photocellRule(m_form, format); });
    TenthsSpinBox *safeTime = time(name("safe_time"), &b.guardInterval);
    QLabel *safeLabel = row(photo, L::guardInterval(), safeTime);
    // The photocell's contact list is enabled together with the guard interval, from safeEnabled.
    onShow([=] { enableAll({safeLabel, safeTime, safeMode}, st->safeEnabled); });

    QGroupBox *bar = group(L::barrier());
    row(bar, L::mode(), choice(name("mode"), radioitems::barrierModes(), &b.mode,
                             [this, format] { radio::barrierModeRule(m_form, format); }));
    TenthsSpinBox *open = time(name("open_time"), &b.openPulse);
    QLabel *openLabel = row(bar, L::openPulse(), open);
    QLabel *openOutputLabel = row(bar, L::openOutput(), choice(name("output1"), radioitems::outputs(), &b.openOutput));
    QComboBox *closeOutput = choice(name("output2"), radioitems::outputs(), &b.closeOutput);
    QLabel *closeOutputLabel = row(bar, L::closeOutput(), closeOutput);
    TenthsSpinBox *close = time(name("close_time"), &b.closePulse);
    QLabel *closeLabel = row(bar, L::closePulse(), close);
    row(bar, L::waitPass(), time(name("wait_time"), &b.passWait));
    row(bar, L::waitClose(), time(name("waitclose_time"), &b.closeWait));
    onShow([=] {
        enableAll({openLabel, open, closeLabel, close}, st->pulseEnabled);
        // The close output row is hidden rather than disabled, and the open output's label text
        // comes from the state.
        showAll({closeOutputLabel, closeOutput}, st->closeOutputVisible);
        openOutputLabel->setText(st->openOutputLabel);
    });

    QGroupBox *wg = group(L::wiegandIn());
    wiegandGroup(wg, {name("wiegand"), name("wiegand_len"), name("wiegand_CRC")}, b.wiegand, b.wiegandLen,
                 b.wiegandCrc, format, &st->wiegandDetail);

    QGroupBox *fob = fobGroup(name("bt"), b.fobButtons);

    // The plain barrier has neither loops nor lights, so its grid gets no bottom row.
    if (!lights)
        return barrierGrid(photo, bar, stack({wg, fob}), nullptr);
    QGroupBox *loops = group(L::loops());
    for (int i = 0; i < 2; ++i) {
        const QString n = QStringLiteral("barrier2_loop%1_input").arg(i + 1);
        QComboBox *m = lineRow(loops, L::loopInput(i + 1), n, n + QStringLiteral("mode"), radioitems::inputsA(),
                               i == 0 ? b.loop1Line : b.loop2Line, i == 0 ? b.loop1Contact : b.loop2Contact,
                               [this] { radio::loopRule(m_form); });
        onShow([=] { m->setEnabled(st->loopModeEnabled[size_t(i)]); });
    }
    QGroupBox *lts = group(L::lightsGroup());
    row(lts, L::lightOutput(1), choice(QStringLiteral("barrier2_light1"), radioitems::lights(), &b.light1));
    row(lts, L::lightOutput(2), choice(QStringLiteral("barrier2_light2"), radioitems::lights(), &b.light2));
    return barrierGrid(photo, bar, stack({wg, fob, lts}), loops);
}

QWidget *RadioPageView::barrierGrid(QWidget *top, QWidget *barrier, QWidget *right, QWidget *loops)
{
    auto *w = new QWidget(this);
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(top, 0, 0, 1, 2);
    grid->addWidget(barrier, 1, 0, Qt::AlignTop);
    grid->addWidget(right, 1, 1);
    if (loops)
        grid->addWidget(loops, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return w;
}

QWidget *RadioPageView::buildGatePanel()
{
    RadioSettings::Gate &g = m_form.s.gate;
    RadioForm::GateState *st = &m_form.gate;

    // Sluice lines (input list B), barrier3_<what>N_input, each with its contact list.
    const auto lineRows = [this](QGroupBox *box, QString (*label)(int), const char *what, auto &lines, auto &modes) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString n = QStringLiteral("barrier3_%1%2_input").arg(QLatin1String(what)).arg(i + 1);
            lineRow(box, label(int(i) + 1), n, n + QStringLiteral("mode"), radioitems::inputsB(), lines[i], modes[i]);
        }
    };
    QGroupBox *sensors = group(L::boomSensors());
    lineRows(sensors, L::boomDown, "safe", g.photocellLine, g.photocellContact);

    QGroupBox *bars = group(L::barriers());
    TenthsSpinBox *open = nullptr;
    TenthsSpinBox *close = nullptr;
    QLabel *openLabel = nullptr;
    QLabel *closeLabel = nullptr;
    // Each barrier gets mode and output rows. The shared pulse and pass-wait times are added only
    // on the first pass, so they appear once, among the first barrier's rows.
    for (int i = 0; i < 2; ++i) {
        // p is barrier31_ for the first barrier and barrier32_ for the second.
        const QString p = QStringLiteral("barrier3%1_").arg(i + 1);
        row(bars, L::gateMode(i + 1), choice(p + QStringLiteral("mode"), radioitems::barrierModes(), &g.mode[size_t(i)],
                                             [this, i] { radio::sluiceModeRule(m_form, i); }));
        if (i == 0) {
            open = time(QStringLiteral("barrier3_open_time"), &g.openPulse);
            openLabel = row(bars, L::openPulse(), open);
        }
        QLabel *openOutputLabel = row(bars, L::gateOpenOutput(i + 1),
                                choice(p + QStringLiteral("output1"), radioitems::outputs(), &g.openOutput[size_t(i)]));
        QComboBox *closeOutput = choice(p + QStringLiteral("output2"), radioitems::outputs(), &g.closeOutput[size_t(i)]);
        QLabel *closeOutputLabel = row(bars, L::gateCloseOutput(i + 1), closeOutput);
        if (i == 0) {
            close = time(QStringLiteral("barrier3_close_time"), &g.closePulse);
            closeLabel = row(bars, L::closePulse(), close);
            row(bars, L::waitPass(), time(QStringLiteral("barrier3_wait_time"), &g.passWait));
        }
        // The lambda copies i, so each barrier reads its own entries of closeOutputVisible and
        // openOutputLabel.
        onShow([=] {
            showAll({closeOutputLabel, closeOutput}, st->closeOutputVisible[size_t(i)]);
            openOutputLabel->setText(st->openOutputLabel[size_t(i)]);
        });
    }
    row(bars, L::guardInterval(), time(QStringLiteral("barrier3_safe_time"), &g.guardInterval));
    // Read and written, not shown.
    TenthsSpinBox *waitClose = time(QStringLiteral("barrier3_waitclose_time"), &g.closeWait);
    showAll({row(bars, L::waitClose(), waitClose), waitClose}, false);
    // open, close and their labels were all set on the first loop pass, so none is null here.
    onShow([=] { enableAll({openLabel, open, closeLabel, close}, st->pulseEnabled); });

    QGroupBox *wg = group(L::wiegandIn());
    wiegandGroup(wg, {QStringLiteral("barrier3_wiegand"), QStringLiteral("barrier3_wiegand_len"),
                      QStringLiteral("barrier3_wiegand_CRC")},
                 g.wiegand, g.wiegandLen, g.wiegandCrc, RadioFormat::Gate, &st->wiegandDetail);

    QGroupBox *fob = fobGroup(QStringLiteral("barrier3_bt"), g.fobButtons);

    QGroupBox *loops = group(L::loops());
    lineRows(loops, L::loopInput, "loop", g.loopLine, g.loopContact);
    QGroupBox *lts = group(L::lightsGroup());
    // Narrow beside the barriers: each list below its label.
    for (int i = 1; i <= 2; ++i)
        above(lts, L::lightOutput(i),
              choice(QStringLiteral("barrier3_light%1").arg(i), radioitems::lights(), i == 1 ? &g.light1 : &g.light2));

    return barrierGrid(sensors, bars, stack({wg, fob, lts}), loops);
}

RadioPageView::RadioPageView(QWidget *parent)
    : QWidget(parent)
    , m_form(radio::initialForm())
{
    setObjectName(QStringLiteral("TabSheet9"));

    // The format rule also scrolls the newly chosen panel to the top.
    m_formatBox = choice(QStringLiteral("ComboBox30"), radioitems::formats(), &m_form.s.format, [this] {
        radio::formatRule(m_form);
        scrollToTop();
    });
    m_formatBox->setMinimumContentsLength(18);
    // Fixed keeps the list at its size hint, which is at least 18 characters wide.
    m_formatBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(L::format(), this));
    header->addWidget(m_formatBox);
    header->addStretch(1);

    auto *panels = new QVBoxLayout;
    panels->setContentsMargins(0, 0, 0, 0);
    // Panels are added in RadioFormat order, and each makePanel() call stores its area under its
    // own format.
    panels->addWidget(makePanel(RadioFormat::Relay, "RelayPanel", buildRelayPanel()));
    panels->addWidget(makePanel(RadioFormat::Reader, "ReaderPanel", buildReaderPanel()));
    panels->addWidget(makePanel(RadioFormat::Barrier, "BarrierPanel", buildBarrierPanel(RadioFormat::Barrier)));
    panels->addWidget(
        makePanel(RadioFormat::BarrierLights, "BarrierLightsPanel", buildBarrierPanel(RadioFormat::BarrierLights)));
    panels->addWidget(makePanel(RadioFormat::Gate, "BarrierGatePanel", buildGatePanel()));
    onShow([this] {
        // With no panel in the form, all five are hidden.
        for (int i = 0; i < int(m_panels.size()); ++i)
            m_panels[size_t(i)]->setVisible(m_form.panel && int(*m_form.panel) == i);
    });

    m_defaultsLink = pagewidgets::defaultsLink(QStringLiteral("Label86"), this);
    connect(m_defaultsLink, &QLabel::linkActivated, this, &RadioPageView::showDefaults);
    m_modeButton = new QPushButton(pagewidgets::modeButtonText(), this);
    m_modeButton->setObjectName(QStringLiteral("Button25"));
    connect(m_modeButton, &QPushButton::clicked, this, &RadioPageView::modeRequested);
    onShow([this] { m_modeButton->setEnabled(m_form.modeEnabled); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_defaultsLink);
    bottom->addStretch(1);
    bottom->addWidget(m_modeButton);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(4);
    v->addLayout(header);
    v->addLayout(panels, 1);
    v->addLayout(bottom);
    // Runs every onShow callback once, so the page starts in the initial form's state.
    showForm();
}

// --- mirroring --------------------------------------------------------------

void RadioPageView::collect()
{
    // Copies every bound control into m_form. Times go from tenths to seconds, so 35 becomes 3.5.
    for (const auto &[box, value] : m_choices)
        *value = box->currentIndex();
    for (const auto &[box, value] : m_times)
        *value = box->value() / 10.0;
    for (const auto &[box, value] : m_numbers)
        *value = box->value();
    for (const auto &[box, value] : m_flags)
        *value = box->isChecked();
}

void RadioPageView::showForm()
{
    // setValue and setChecked emit valueChanged and toggled, which reach edited(); the flag turns
    // those calls into no-ops until every control is set.
    m_updating = true;
    for (const auto &[box, value] : m_choices)
        box->setCurrentIndex(*value < box->count() ? *value : -1);
    for (const auto &[box, value] : m_times)
        box->setValue(int(radio::secondsToTenths(*value)));
    for (const auto &[box, value] : m_numbers)
        box->setValue(*value);
    for (const auto &[box, value] : m_flags)
        box->setChecked(*value);
    // The callbacks run after all values are in, in the order the builders registered them.
    for (const auto &f : m_showState)
        f();
    m_updating = false;
}

void RadioPageView::edited(const Rule &rule)
{
    if (m_updating)
        return;
    // collect() reads every control, not just the edited one, so the form matches the page before
    // the rule runs.
    collect();
    // Only a rule changes what other controls show; a plain edit is taken
    // as it stands (re-showing would rewrite a number while it is typed).
    if (rule) {
        rule();
        showForm();
    }
}

void RadioPageView::scrollToTop()
{
    // Only Barrier and the formats after it in RadioFormat are scrolled; the relay and reader
    // panels keep their position. With no panel, nothing happens.
    if (m_form.panel && *m_form.panel >= RadioFormat::Barrier)
        panel(*m_form.panel)->verticalScrollBar()->setValue(0);
}

// --- operations -------------------------------------------------------------

bool RadioPageView::decodeRecord(const QString &record)
{
    if (!radio::decode(m_form, record))
        return false;
    showForm();
    scrollToTop();
    return true;
}

std::optional<QString> RadioPageView::encodeRecord(Prompt *prompt)
{
    // Makes sure the form holds the controls' current values before encoding.
    collect();
    const EncodeResult res = radio::encode(m_form);
    if (res.ok())
        return res.text;
    // The field the refusal is about comes into view first, and has the
    // focus once the message is closed.
    QWidget *field = res.field.isEmpty() ? nullptr : findChild<QWidget *>(res.field);
    if (field && m_form.panel)
        panel(*m_form.panel)->ensureWidgetVisible(field);
    if (prompt)
        prompt->information(res.refusal);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void RadioPageView::showDefaults()
{
    // The default record goes through the same decode path as a loaded one. If decoding fails, the
    // controls are not re-shown.
    decodeRecord(radio::kDefaultRecord);
}

ConfigPage::RecordCodec radioCodec(RadioPageView &view, Prompt *prompt)
{
    // Both lambdas capture the view by reference, so the view must outlive the codec. The decode
    // result is not passed on.
    return {[&view](const QString &record) { view.decodeRecord(record); },
            [&view, prompt] { return view.encodeRecord(prompt); }};
}

} // namespace kesta
