/*
 * Builds the configuration page and carries out the operator's read, write, working-mode,
 * access-point and signal actions on the device selected in the device tree. Door records pass
 * through the two DoorForm values: syncFromWidgets copies the door pages into them, the door
 * library decodes, encodes or applies change rules to them, and showForms paints them back, so
 * each step that changes a form is framed by that copy-in and copy-out. Converter and radio
 * records go through the RecordCodec callbacks instead. Each read or write is stored in m_origins
 * per page, which drives the origin label, the restore link and the change table shown before a
 * write.
 */
#include "configpage.h"

#include "busyguard.h"
#include "configprotocol.h"
#include "converterpageview.h"
#include "devicerenamer.h"
#include "devicetreebox.h"
#include "devicetreemodel.h"
#include "doorpageview.h"
#include "pagewidgets.h"
#include "prompt.h"
#include "protocol.h"
#include "radiopageview.h"
#include "recordchanges.h"
#include "selecteddevice.h"
#include "syslog.h"
#include "workingmodedialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

namespace {
// Marked with QT_TRANSLATE_NOOP under the ConfigPage context so that tr() in showFireGroupHelp
// finds the translations at run time.
const char *const kFireHelpTitle = QT_TRANSLATE_NOOP("kesta::ConfigPage", "Номер группы пожарной тревоги");
// Two paragraphs, shown with a blank line between them.
const char *const kFireHelpText[] = {
    QT_TRANSLATE_NOOP("kesta::ConfigPage",
                      "В случае срабатывании пожарной тревоги на одном из контроллеров, все контроллеры с таким же "
                      "номером группы в пределах одного сегмента CAN-шины будут также оповещены."),
    QT_TRANSLATE_NOOP("kesta::ConfigPage", "Номер группы \"0\" — контроллер не участвует в групповом оповещении."),
};

// Runs an operation with the page area disabled and the busy cursor shown.
template <class F>
auto whileBusy(BusyState *busy, F &&op)
{
    // The guard is created before op() runs and destroyed only when whileBusy returns, so the busy
    // state spans the whole call; the result type is whatever op returns.
    BusyGuard g(busy);
    return op();
}

// The log line of a read or a write, with the access point when the device has two.
QString recordLogLine(bool write, const QString &name, AccessPoint ap)
{
    // Whole (the selector hidden, or a device that is not a door controller) gets the line without
    // an access-point number.
    if (ap == AccessPoint::Whole)
        return write ? ConfigPage::tr("Конфигурация успешно записана в контроллер \"%1\"").arg(name)
                     : ConfigPage::tr("Конфигурация успешно считана из контроллера \"%1\"").arg(name);
    // Other access points append their number from accessPointNumber after "ТД#".
    const int n = accessPointNumber(ap);
    return write ? ConfigPage::tr("Конфигурация успешно записана в контроллер \"%1\" - ТД#%2").arg(name).arg(n)
                 : ConfigPage::tr("Конфигурация успешно считана из контроллера \"%1\" - ТД#%2").arg(name).arg(n);
}

} // namespace

ConfigPage::ConfigPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_ops(ctx.exchange, ctx.registry)
    , m_firstDoor(door::initialAp1())
    , m_secondDoor(door::initialAp2())
{
    setObjectName(QStringLiteral("TabSheet1"));

    // Device bar.
    auto *devLabel = new QLabel(tr("Выбранное устройство:"), this);
    m_tree = new DeviceTreeBox(ctx.tree, this);
    m_tree->setObjectName(QStringLiteral("dvstree1"));
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_renameButton = new QPushButton(QStringLiteral("..."), this);
    m_renameButton->setObjectName(QStringLiteral("Button18"));
    m_renameButton->setToolTip(tr("Изменить имя устройства"));
    m_renameButton->setFixedWidth(32);
    m_accessPointsButton = new QToolButton(this);
    m_accessPointsButton->setObjectName(QStringLiteral("Button23"));
    m_accessPointsButton->setToolTip(tr("количество точек доступа"));
    m_accessPointsButton->setText(QStringLiteral("1/2"));
    // Stays disabled until selectPage enables it from the page choice of a door controller.
    m_accessPointsButton->setEnabled(false);
    m_signalButton = new QToolButton(this);
    m_signalButton->setObjectName(QStringLiteral("Button10"));
    m_signalButton->setToolTip(tr("Светозвуковая сигнализация"));
    m_signalButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    m_apSelector = new QFrame(this);
    m_apSelector->setObjectName(QStringLiteral("Panel8"));
    auto *pl = new QHBoxLayout(m_apSelector);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    m_firstApButton = new QToolButton(m_apSelector);
    m_firstApButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_firstApButton->setText(tr("точка доступа № 1"));
    m_secondApButton = new QToolButton(m_apSelector);
    m_secondApButton->setObjectName(QStringLiteral("SpeedButton2"));
    m_secondApButton->setText(tr("Точка доступа № 2"));
    auto *group = new QButtonGroup(m_apSelector);
    // Exclusive, so exactly one of the two access-point buttons is checked; chosenAccessPoint
    // reads which one.
    group->setExclusive(true);
    for (QToolButton *b : {m_firstApButton, m_secondApButton}) {
        b->setCheckable(true);
        b->setAutoRaise(false);
        group->addButton(b);
        pl->addWidget(b);
    }
    m_firstApButton->setChecked(true);
    // While the selector is hidden, chosenAccessPoint reports Whole and ap2Chosen returns false.
    m_apSelector->setVisible(false);
    connect(m_firstApButton, &QToolButton::clicked, this, [this] { showAccessPoint(AccessPoint::First); });
    connect(m_secondApButton, &QToolButton::clicked, this, [this] { showAccessPoint(AccessPoint::Second); });

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(devLabel);
    bar->addWidget(m_tree, 1);
    bar->addWidget(m_renameButton);
    bar->addWidget(m_accessPointsButton);
    bar->addWidget(m_signalButton);

    // Configuration pages; the tabs are never shown, page selection picks one.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl2"));
    m_tabs->tabBar()->hide();
    m_firstDoorPage = new DoorPageView(false, m_tabs);
    m_secondDoorPage = new DoorPageView(true, m_tabs);
    // Converter page (TabSheet8) and its record codec.
    m_converterPage = new ConverterPageView(m_ctx, m_tabs);
    setConverterCodec(converterCodec(*m_converterPage));
    // Radio receiver / barrier controller page (TabSheet9) and its record codec.
    auto *radio = new RadioPageView(m_tabs);
    m_radioPage = radio;
    setRadioCodec(radioCodec(*radio, ctx.prompt));
    m_tabs->addTab(m_firstDoorPage, tr("ТД1"));
    m_tabs->addTab(m_secondDoorPage, tr("ТД2"));
    m_tabs->addTab(m_converterPage, tr("Конвертер"));
    m_tabs->addTab(m_radioPage, tr("Радио"));
    for (QWidget *p : {static_cast<QWidget *>(m_firstDoorPage), static_cast<QWidget *>(m_secondDoorPage),
                       static_cast<QWidget *>(m_converterPage), m_radioPage})
        p->setMaximumWidth(pagewidgets::kReadableWidth);

    m_readButton = new QPushButton(tr("Считать"), this);
    m_readButton->setObjectName(QStringLiteral("Button2"));
    m_readButton->setToolTip(tr("Считать конфигурацию из контроллера"));
    m_writeButton = new QPushButton(tr("Записать"), this);
    m_writeButton->setObjectName(QStringLiteral("Button9"));
    m_writeButton->setToolTip(tr("Записать конфигурацию в контроллер"));
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_apSelector);
    actions->addStretch(1);
    actions->addWidget(m_readButton);
    actions->addWidget(m_writeButton);

    // Where the values of the page come from, and the way back to them.
    m_originLabel = new QLabel(this);
    m_originLabel->setObjectName(QStringLiteral("LabelOrigin"));
    m_originLabel->setTextFormat(Qt::PlainText);
    m_originLabel->setWordWrap(true);
    // Reserves one line of height so the layout does not shift when the label is cleared.
    m_originLabel->setMinimumHeight(m_originLabel->fontMetrics().height());
    m_restoreLink = pagewidgets::link(QStringLiteral("LabelRestoreRead"), tr("Вернуть считанное"), this);
    m_restoreLink->setToolTip(tr("Показать на странице конфигурацию, считанную с выбранного устройства последней"));
    auto *origin = new QHBoxLayout;
    origin->addWidget(m_originLabel, 1);
    origin->addWidget(m_restoreLink);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    v->addLayout(bar);
    v->addLayout(origin);
    v->addWidget(m_tabs, 1);
    v->addLayout(actions);

    // Operator actions.
    connect(m_readButton, &QPushButton::clicked, this, &ConfigPage::readConfiguration);
    connect(m_writeButton, &QPushButton::clicked, this, &ConfigPage::writeConfiguration);
    connect(m_accessPointsButton, &QToolButton::clicked, this, &ConfigPage::switchAccessPoints);
    connect(m_signalButton, &QToolButton::clicked, this, &ConfigPage::giveSignal);
    connect(radio, &RadioPageView::modeRequested, this, &ConfigPage::changeWorkingMode);
    connect(m_renameButton, &QPushButton::clicked, this, &ConfigPage::renameDevice);
    connect(m_restoreLink, &QLabel::linkActivated, this, &ConfigPage::restoreRead);
    // Both door pages are wired the same way; the captured access point tells the change rules and
    // the defaults which form to work on.
    for (AccessPoint ap : {AccessPoint::First, AccessPoint::Second}) {
        DoorPageView *p = doorPage(ap);
        connect(p, &DoorPageView::edited, this, &ConfigPage::syncFromWidgets);
        connect(p, &DoorPageView::modeRequested, this, &ConfigPage::changeWorkingMode);
        connect(p, &DoorPageView::helpRequested, this, &ConfigPage::showFireGroupHelp);
        connect(p, &DoorPageView::lockChanged, this, [this, ap] { applyLockRule(ap); });
        connect(p, &DoorPageView::readerChanged, this, [this, ap] { applyReaderRule(ap); });
        connect(p, &DoorPageView::kindChanged, this, [this, ap] { applyIndicationKindRule(ap); });
        connect(p, &DoorPageView::defaultsRequested, this, [this, ap] { showDefaults(ap); });
    }

    // What the device tree reports: a new selection is prepared for; a lone
    // device just connected is read at once; an empty site shows the defaults.
    if (m_ctx.tree) {
        connect(m_ctx.tree, &DeviceTreeModel::selectionChanged, this, &ConfigPage::onSelectionChanged);
        connect(m_ctx.tree, &DeviceTreeModel::singleEntryConnected, this, &ConfigPage::readConfiguration);
        connect(m_ctx.tree, &DeviceTreeModel::treeEmptied, this, [this] { showDefaults(AccessPoint::First); });
    }
    // Paints the initial forms and the origin mark; with no selection yet the label is cleared and
    // the restore link hidden.
    showForms();
    showOrigin();
}

ConfigPage::~ConfigPage() = default;

// --- helpers ---------------------------------------------------------------

bool ConfigPage::twoAp() const
{
    // With no tree, mode 0 is passed when asking the door library whether two access points are in
    // use.
    return door::isTwoAp(m_ctx.tree ? m_ctx.tree->selectedMode() : 0);
}

DoorPageView *ConfigPage::doorPage(AccessPoint ap) const
{
    return ap == AccessPoint::Second ? m_secondDoorPage : m_firstDoorPage;
}

bool ConfigPage::selectorShown() const
{
    // isHidden rather than isVisible, so the answer follows the selector's own state even while
    // the page itself is not on screen.
    return !m_apSelector->isHidden();
}

bool ConfigPage::ap2Chosen() const
{
    return selectorShown() && m_secondApButton->isChecked();
}

void ConfigPage::setSequenceEditor(SequenceEditorDialog *editor)
{
    m_converterPage->setSequenceEditor(editor);
}

AccessPoint ConfigPage::chosenAccessPoint() const
{
    if (!selectorShown())
        return AccessPoint::Whole;
    return m_secondApButton->isChecked() ? AccessPoint::Second : AccessPoint::First;
}

void ConfigPage::syncFromWidgets()
{
    m_firstDoorPage->collect(m_firstDoor);
    m_secondDoorPage->collect(m_secondDoor);
}

void ConfigPage::showForms()
{
    m_firstDoorPage->show(m_firstDoor);
    m_secondDoorPage->show(m_secondDoor);
}

void ConfigPage::repaintAll()
{
    showForms();
    update();
}

void ConfigPage::showMessages(const QStringList &messages)
{
    // Without a prompt the messages are dropped; each message gets its own box, shown one after
    // another.
    for (const QString &m : messages)
        if (m_ctx.prompt)
            m_ctx.prompt->information(m);
}

void ConfigPage::logWhite(const QString &text)
{
    if (m_ctx.log)
        m_ctx.log->addLine(text, SysColor::White);
}

void ConfigPage::report(const ops::OpError &e)
{
    if (!m_ctx.prompt)
        return;
    if (e.failure == ops::Failure::Refused)
        m_ctx.prompt->information(ops::errorText(e));
    else
        m_ctx.prompt->error(ops::errorText(e), configproto::shownText(configproto::kErrorTitle));
}

std::optional<ConfigPage::Target> ConfigPage::checkedDevice()
{
    const DeviceEntry *e = selectedEntryOrTell(m_ctx, false);
    if (!e)
        return std::nullopt;
    // The access point is read from the selector at this moment, so switching the selector between
    // a read and a write changes which point the next operation uses.
    return Target{*e->data, e->text, chosenAccessPoint()};
}

WorkingModeChoice ConfigPage::chooseMode(const QString &title, int currentMode)
{
    // A chooser set from outside comes first, then the shell's dialog; only without both is a
    // local dialog, parented to the window, created for this one call.
    if (m_chooser)
        return m_chooser(title, currentMode);
    if (m_modeDialog)
        return m_modeDialog->choose(title, currentMode);
    WorkingModeDialog dlg(window());
    return dlg.choose(title, currentMode);
}

// --- page binding ----------------------------------------------------------

void ConfigPage::decodeRecord(AccessPoint ap, const QString &record)
{
    // A record that does not parse leaves forms and pages untouched and shows nothing.
    const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
    if (!r)
        return;
    // Copying the widgets into the forms first keeps the unsaved edits of the other access point
    // when one point's record is decoded.
    syncFromWidgets();
    // Access point 1 decoding also needs to know whether the device runs two access points; the
    // returned messages are shown only after the pages are repainted.
    const QStringList msgs = ap == AccessPoint::Second ? door::decodeAp2(m_secondDoor, *r) : door::decodeAp1(m_firstDoor, *r, twoAp());
    repaintAll();
    showMessages(msgs);
}

std::optional<QString> ConfigPage::encodeRecord(AccessPoint ap)
{
    // The forms are refreshed from the widgets so the encoded record matches what the pages show.
    syncFromWidgets();
    const EncodeResult res = ap == AccessPoint::Second ? door::encodeAp2(m_secondDoor, twoAp()) : door::encodeAp1(m_firstDoor, twoAp());
    if (!res.ok()) {
        showMessages({res.refusal});
        // The lock type the refusal is about takes the focus.
        DoorPageView *page = doorPage(ap);
        if (QWidget *field = res.field.isEmpty() ? nullptr : page->findChild<QWidget *>(res.field))
            field->setFocus(Qt::OtherFocusReason);
    }
    // The text is returned whether or not the encoder refused; writeConfiguration stops on
    // nullopt.
    return res.text;
}

// --- change rules ----------------------------------------------------------

void ConfigPage::applyLockRule(AccessPoint ap)
{
    // Each change rule uses the same frame: widgets into forms, the rule changes the form, forms
    // back to widgets; only the lock rule can return a message, shown after repainting.
    syncFromWidgets();
    const std::optional<QString> msg = door::applyLockRule(form(ap), twoAp());
    showForms();
    if (msg)
        showMessages({*msg});
}

void ConfigPage::applyReaderRule(AccessPoint ap)
{
    syncFromWidgets();
    door::applyReaderRule(form(ap));
    showForms();
}

void ConfigPage::applyIndicationKindRule(AccessPoint ap)
{
    syncFromWidgets();
    door::applyIndicationKindRule(form(ap));
    showForms();
}

void ConfigPage::renameDevice()
{
    if (m_rename)
        m_rename();
    else
        DeviceRenamer::rename(m_ctx);
}

void ConfigPage::showDefaults(AccessPoint ap)
{
    // Defaults take the same path as a record read from a device, so decodeRecord's parsing,
    // repaint and messages apply, but no origin is recorded.
    decodeRecord(ap, DoorRecord::kDefaultHex);
}

void ConfigPage::showFireGroupHelp()
{
    if (m_ctx.prompt)
        m_ctx.prompt->message(Prompt::Icon::Information, tr(kFireHelpTitle),
                              tr(kFireHelpText[0]) + QStringLiteral("\r\n\r\n") + tr(kFireHelpText[1]));
}

// --- page selection --------------------------------------------------------

void ConfigPage::onSelectionChanged()
{
    // A rebuild of the device lists announces the selection again; when it
    // is still the same device in the same mode, the page keeps the
    // operator's unsaved edits.
    const std::optional<quint32> sn = m_ctx.tree->selectedSerial();
    // With no device selected nothing is remembered, so the next selection of any device prepares
    // the pages again.
    if (!sn) {
        m_shown.reset();
        showOrigin();
        return;
    }
    const Shown now{*sn, m_ctx.tree->selectedType(), m_ctx.tree->selectedMode()};
    // For example, a rebuild that reports serial 1000 again with the same type and mode ends here,
    // while a mode change on that same device goes on to selectPage.
    if (m_shown && *m_shown == now) {
        showOrigin();
        return;
    }
    selectPage();
}

void ConfigPage::selectPage()
{
    // Without a tree or a selected entry nothing changes, m_shown included.
    if (!m_ctx.tree || !m_ctx.tree->selectedEntry())
        return;
    // m_shown is set before the page is chosen, so onSelectionChanged skips this same selection
    // when it is reported again.
    if (const std::optional<quint32> sn = m_ctx.tree->selectedSerial())
        m_shown = Shown{*sn, m_ctx.tree->selectedType(), m_ctx.tree->selectedMode()};
    const quint16 type = m_ctx.tree->selectedType();
    // The key-type hook hears of every type the pages are prepared for, before any page switch.
    if (m_keyTypes)
        m_keyTypes(type);
    // door::selectPage is handed both forms, so they are synced from the widgets first, and
    // showForms paints them back at the end for door pages.
    syncFromWidgets();
    const PageChoice pc = door::selectPage(type, m_ctx.tree->selectedMode(), m_firstDoor, m_secondDoor);
    switch (pc.page) {
    case PageChoice::Page::Converter:
        // Converter and radio pages hide the selector and disable the access-point button, so
        // chosenAccessPoint reports Whole for them.
        m_apSelector->setVisible(false);
        m_accessPointsButton->setEnabled(false);
        m_tabs->setCurrentWidget(m_converterPage);
        showOrigin();
        return;
    case PageChoice::Page::Radio:
        m_apSelector->setVisible(false);
        m_accessPointsButton->setEnabled(false);
        m_tabs->setCurrentWidget(m_radioPage);
        showOrigin();
        return;
    default:
        break;
    }
    // Every door selection starts on access point 1, whatever was chosen before.
    m_firstApButton->setChecked(true);
    m_tabs->setCurrentWidget(m_firstDoorPage);
    m_apSelector->setVisible(pc.selectorVisible);
    m_firstDoorPage->setDigitShown(pc.selectorVisible);
    // The mode button keeps its previous text when the choice carries none.
    if (pc.modeButtonText)
        m_firstDoorPage->setModeButtonText(*pc.modeButtonText);
    m_accessPointsButton->setEnabled(pc.apButtonEnabled);
    showForms();
    showOrigin();
}

void ConfigPage::showAccessPoint(AccessPoint ap)
{
    (ap == AccessPoint::Second ? m_secondApButton : m_firstApButton)->setChecked(true);
    m_tabs->setCurrentWidget(doorPage(ap));
    showOrigin();
}

// --- where the page's values come from -------------------------------------

PageChoice::Page ConfigPage::pageOf(quint16 type, AccessPoint ap)
{
    // The device type decides first; only door controllers split by access point, and any access
    // point but Second, Whole included, maps to the access point 1 page.
    if (type == proto::type::Converter)
        return PageChoice::Page::Converter;
    if (type == proto::type::Radio)
        return PageChoice::Page::Radio;
    return ap == AccessPoint::Second ? PageChoice::Page::DoorAp2 : PageChoice::Page::DoorAp1;
}

std::optional<RecordOrigin> ConfigPage::shownOrigin() const
{
    if (!m_ctx.tree || !m_ctx.tree->selectedSerial())
        return std::nullopt;
    // The origin is looked up per page, not per device, so it can name values that came from
    // another device.
    return m_origins.ofPage(pageOf(m_ctx.tree->selectedType(), chosenAccessPoint()));
}

void ConfigPage::recordOrigin(const Target &t, quint16 type, const QString &record, bool written)
{
    // Stored upper-cased, with the current time and whether it came from a write.
    const RecordOrigin o{t.serial, t.ap, t.name, record.toUpper(), QDateTime::currentDateTime(), written};
    m_origins.recorded(pageOf(type, t.ap), o);
    showOrigin();
}

void ConfigPage::showOrigin()
{
    const std::optional<quint32> sn = m_ctx.tree ? m_ctx.tree->selectedSerial() : std::nullopt;
    if (!sn) {
        m_originLabel->clear();
        m_restoreLink->setEnabled(false);
        m_restoreLink->setVisible(false);
        return;
    }
    const AccessPoint ap = chosenAccessPoint();
    std::optional<RecordOrigin> origin = shownOrigin();
    // True only when the page's stored origin belongs to the selected serial and access point;
    // otherwise the label turns red below.
    const bool fromSelected = origin && origin->isOf(*sn, ap);
    if (fromSelected)
        origin->name = m_ctx.tree->selectedEntry()->text; // renamed since, perhaps
    m_originLabel->setText(writepreview::originText(origin, *sn, ap));
    // Values of another device stand out.
    m_originLabel->setStyleSheet(fromSelected ? QString() : QStringLiteral("color: rgb(176,0,0);"));
    // Shown only when there is a record to return to.
    const bool restorable = m_origins.last(*sn, ap).has_value();
    // The link is enabled and shown only when a last record exists for this device and access
    // point.
    m_restoreLink->setEnabled(restorable);
    m_restoreLink->setVisible(restorable);
}

void ConfigPage::decodeInto(quint16 type, AccessPoint ap, const QString &record)
{
    // Radio and converter records go to their codecs and are dropped when no decode is set; door
    // records go to the form of the given access point.
    switch (pageOf(type, ap)) {
    case PageChoice::Page::Radio:
        if (m_radio.decode)
            m_radio.decode(record);
        return;
    case PageChoice::Page::Converter:
        if (m_converter.decode)
            m_converter.decode(record);
        return;
    default:
        decodeRecord(ap, record);
    }
}

void ConfigPage::restoreRead()
{
    if (!m_ctx.tree)
        return;
    const std::optional<quint32> sn = m_ctx.tree->selectedSerial();
    // No selected serial, or no record for it at the chosen access point, makes the link do
    // nothing.
    const std::optional<RecordOrigin> last = sn ? m_origins.last(*sn, chosenAccessPoint()) : std::nullopt;
    if (!last)
        return;
    const quint16 type = m_ctx.tree->selectedType();
    // The stored record's own access point picks the door page, and m_origins is then told the
    // page shows that record again.
    decodeInto(type, last->ap, last->record);
    m_origins.show(pageOf(type, last->ap), *last);
    showOrigin();
}

bool ConfigPage::confirmWrite(const Target &t, quint16 type, const QString &record)
{
    // Without a prompt there is no confirmation, so the write is abandoned.
    if (!m_ctx.prompt)
        return false;
    // The change list compares against the last record read from or written to this device at this
    // access point; with none, recordChanges gets nullopt.
    const int apMode = m_ops.device(t.serial).mode;
    const std::optional<RecordOrigin> base = m_origins.last(t.serial, t.ap);
    const QList<FieldChange> changes = recordChanges(type, apMode, t.ap == AccessPoint::Second,
                                                     base ? std::optional<QString>(base->record) : std::nullopt, record);
    const writepreview::Question q =
        writepreview::question(t.name, t.serial, t.ap, m_origins.ofPage(pageOf(type, t.ap)), base, changes);
    // No is the default answer, so only an explicit Yes lets the write go on.
    return m_ctx.prompt->tableQuestion(Prompt::Icon::Question, q.title, q.text, q.header, q.rows, Prompt::Answer::No)
        == Prompt::Answer::Yes;
}

// --- configuration exchange ------------------------------------------------

void ConfigPage::readConfiguration()
{
    const std::optional<Target> t = checkedDevice();
    if (!t)
        return;
    // The lambda captures t by reference; whileBusy runs it at once, while t is still alive.
    const auto r = whileBusy(m_ctx.busy, [&] { return m_ops.read(t->serial, t->ap); });
    if (failed(r))
        return;
    // The type the read reports, not the tree's, picks the page the record goes into and the
    // origin it is stored under.
    decodeInto(r->type, t->ap, r->value);
    recordOrigin(*t, r->type, r->value, false);
    // A radio device that reports an object code gets it in the log line; other devices carry
    // their access point only when they are door controllers.
    if (r->type == proto::type::Radio && !r->objectCode.isEmpty())
        logWhite(tr("Конфигурация успешно считана из контроллера \"%1\", код объекта: %2").arg(t->name, r->objectCode));
    else
        logWhite(recordLogLine(false, t->name, proto::isDoorController(r->type) ? t->ap : AccessPoint::Whole));
}

void ConfigPage::writeConfiguration()
{
    const std::optional<Target> t = checkedDevice();
    if (!t)
        return;
    // The type comes from the operations library's data for this serial, not from the device tree.
    const quint16 type = m_ops.device(t->serial).type;
    std::optional<QString> element;
    // Access point 2 encodes the second door form; otherwise a device that is not a door
    // controller uses its codec, and a door controller the first form.
    if (t->ap == AccessPoint::Second) {
        element = encodeRecord(AccessPoint::Second);
    } else if (!proto::isDoorController(type)) {
        const RecordCodec &codec = type == proto::type::Converter ? m_converter : m_radio;
        // A type with no encode set cannot be written from this page; the operator is told so.
        if (!codec.encode) {
            if (m_ctx.prompt)
                m_ctx.prompt->information(ops::notApplicableText());
            return;
        }
        element = codec.encode();
    } else {
        element = encodeRecord(AccessPoint::First);
    }
    if (!element)
        return;
    // The operation adds the element header again for the device's type.
    const std::optional<QString> record = configproto::recordOfElement(*element);
    // An element that recordOfElement cannot turn into a record stops the write here.
    if (!record)
        return;
    // A record the device may not take is refused before the operator is asked.
    if (const std::optional<ops::OpError> refusal =
            ops::ConfigOperations::checkRecord(type, m_ops.device(t->serial).mode, *record)) {
        report(*refusal);
        return;
    }
    // Declining the change table ends here and nothing is sent.
    if (!confirmWrite(*t, type, *record))
        return;
    const auto r = whileBusy(m_ctx.busy, [&] { return m_ops.write(t->serial, t->ap, *record); });
    if (failed(r))
        return;
    // The device holds what was written: the next write compares against it.
    recordOrigin(*t, type, *record, true);
    // The write log line carries the chosen access point, Whole giving the line without a number.
    logWhite(recordLogLine(true, t->name, t->ap));
}

// --- working mode, access points, signal -----------------------------------

void ConfigPage::changeWorkingMode()
{
    const std::optional<Target> t = checkedDevice();
    if (!t)
        return;
    // A mode read that fails only leaves no tile pressed.
    const auto current = whileBusy(m_ctx.busy, [&] { return m_ops.readMode(t->serial, t->ap); });
    // The dialog takes the first door page's mode button text as its title for every device type;
    // a failed mode read passes 0 as the current mode.
    const WorkingModeChoice choice = chooseMode(m_firstDoorPage->modeButtonText(), current.ok() ? *current : 0);
    if (choice == WorkingModeChoice::None)
        return;
    // The dialog's choice is turned into the protocol's mode number before it is sent.
    const int mode = workingModeNumber(choice);
    const auto r = whileBusy(m_ctx.busy, [&] { return m_ops.setMode(t->serial, t->ap, mode); });
    if (failed(r))
        return;
    // Whole gets a log line without an access-point number.
    if (t->ap == AccessPoint::Whole)
        logWhite(tr("Режим работы контроллера \"%1\" изменен на \"%2\"").arg(t->name, configproto::modeName(mode)));
    else
        logWhite(tr("Режим работы контроллера \"%1\" ТД №%2 изменен на \"%3\"")
                     .arg(t->name)
                     .arg(accessPointNumber(t->ap))
                     .arg(configproto::modeName(mode)));
}

void ConfigPage::switchAccessPoints()
{
    // An adapter entry, or a device the records no longer hold: nothing happens.
    const DeviceEntry *e = selectedEntryOrTell(m_ctx, true);
    if (!e || !e->data || !m_ctx.registry || !m_ctx.registry->reaches(*e->data))
        return;
    const quint32 sn = *e->data;
    // The library can refuse the switch before the operator is asked anything.
    if (const std::optional<ops::OpError> refusal = m_ops.checkAccessPointSwitch(sn)) {
        report(*refusal);
        return;
    }
    // The count toggles: a device in the One mode goes to two points, any other mode to one.
    const int points = m_ops.device(sn).mode == proto::apmode::One ? 2 : 1;
    // Without a prompt, or on any answer but Yes, nothing is sent.
    if (!m_ctx.prompt
        || m_ctx.prompt->question(Prompt::Icon::Question, tr("Режим точек доступа"),
                                  points == 2 ? tr("Перевести контроллер в режим двух точек доступа?")
                                              : tr("Перевести контроллер в режим одной точки доступа?"))
            != Prompt::Answer::Yes)
        return;
    const auto r = whileBusy(m_ctx.busy, [&] { return m_ops.setAccessPoints(sn, points); });
    if (failed(r))
        return;
    logWhite(ops::ConfigOperations::accessPointsSwitchedText(sn, points));
    // The device's access-point mode has changed, so the page is prepared again, which also
    // updates m_shown.
    selectPage();
}

void ConfigPage::giveSignal()
{
    // A device, or an adapter entry: the adapter itself signals.
    const DeviceEntry *e = selectedEntryOrTell(m_ctx, true);
    if (!e)
        return;
    const quint32 target = e->serial;
    // The guard covers the signal call and is released when the method returns.
    BusyGuard g(m_ctx.busy);
    m_ops.signal(target);
}

} // namespace kesta
