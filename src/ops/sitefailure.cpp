/*
 * Turns a failed read into a SiteFailure of facts, and facts back into words. of() classifies an
 * OpError by its failure. failureText() joins the step's sentence, the access point and the kind's
 * sentence in the interface language. The key functions map steps and kinds to and from the fixed
 * names site.json stores. failureOfStoredText() parses format 1's Russian sentences back into
 * facts by matching the untranslated source strings and the standard error texts. The tables
 * kSteps and kKinds are the only place those names and step sentences are defined, and both
 * directions search them linearly.
 */
#include "sitefailure.h"

#include "configprotocol.h"
#include "hexcodec.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace kesta::ops {

namespace {

// The sentences shown for the steps and the kinds of their own; the first
// three kinds' and the steps' texts are also what site.json of format 1
// stored (in Russian), so that failureOfStoredText() reads them back.
const char *const kNotFound = QT_TRANSLATE_NOOP("SiteFailure", "устройство не найдено на объекте");
const char *const kNoModeAnswer = QT_TRANSLATE_NOOP("SiteFailure", "устройство не ответило на запрос режима точек доступа");
// This sentence stands for the whole "step: kind" text of an unanswered hub table, so failureText
// and failureOfStoredText both treat it apart.
const char *const kNoHubTable = QT_TRANSLATE_NOOP("SiteFailure", "нет ответа на запрос списка устройств");
const char *const kAdapterLost = QT_TRANSLATE_NOOP("SiteFailure", "адаптер отключён");
const char *const kStopped = QT_TRANSLATE_NOOP("SiteFailure", "прервано");

struct StepName
{
    SiteStep step;
    const char *key;
    const char *text;
};

// SiteStep::None has no row, so stepKey gives "" for it and stepOfKey never returns it.
constexpr std::array<StepName, 4> kSteps{{
    {SiteStep::DeviceTable, "deviceTable", QT_TRANSLATE_NOOP("SiteFailure", "чтение списка устройств")},
    {SiteStep::Record, "record", QT_TRANSLATE_NOOP("SiteFailure", "чтение конфигурации")},
    {SiteStep::WorkingMode, "workingMode", QT_TRANSLATE_NOOP("SiteFailure", "чтение режима работы")},
    {SiteStep::Keys, "keys", QT_TRANSLATE_NOOP("SiteFailure", "чтение ключей")},
}};

// kindOfKey finds a stored kind only by these exact names.
constexpr std::array<std::pair<SiteFailureKind, const char *>, 9> kKinds{{
    {SiteFailureKind::NoAnswer, "noAnswer"},
    {SiteFailureKind::DeviceError, "deviceError"},
    {SiteFailureKind::BadAnswer, "badAnswer"},
    {SiteFailureKind::AdapterLost, "adapterLost"},
    {SiteFailureKind::Stopped, "stopped"},
    {SiteFailureKind::NotFound, "notFound"},
    {SiteFailureKind::NoModeAnswer, "noModeAnswer"},
    {SiteFailureKind::Refused, "refused"},
    {SiteFailureKind::Other, "other"},
}};

QString shown(const char *source)
{
    return QCoreApplication::translate("SiteFailure", source);
}

// "\r\n" is replaced first, so it becomes one space rather than two.
QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// What a bad answer's text carries after the standard one: the answer's
// bytes (": \r\nHEX") as upper-case hex digits, "" when it carries none;
// nullopt when something else follows.
std::optional<QString> answerBytes(const QString &text, const QString &standard)
{
    if (!text.startsWith(standard))
        return std::nullopt;
    // Any colons and whitespace may come before the hex digits, and whitespace after them; the
    // standard text followed by ": \r\n0a1B" gives "0A1B", and the standard text alone gives "".
    static const QRegularExpression bytes(QStringLiteral("^[:\\s]*([0-9A-Fa-f]*)\\s*$"));
    const QRegularExpressionMatch m = bytes.match(QStringView(text).mid(standard.size()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toUpper();
}

QString kindText(const SiteFailure &f)
{
    switch (f.kind) {
    case SiteFailureKind::NoAnswer:
        // The hub table's sentence already names the step, which is why failureText returns this
        // alone.
        return f.step == SiteStep::DeviceTable ? shown(kNoHubTable) : errorText(OpError::noAnswer());
    case SiteFailureKind::DeviceError:
        return errorText(OpError::deviceError(f.code));
    case SiteFailureKind::BadAnswer:
        // ": " and the bytes are added only when some bytes were kept.
        return errorText(OpError::badAnswer()) + (f.detail.isEmpty() ? QString() : QStringLiteral(": ") + f.detail);
    case SiteFailureKind::AdapterLost:
        return shown(kAdapterLost);
    case SiteFailureKind::Stopped:
        return shown(kStopped);
    case SiteFailureKind::NotFound:
        return shown(kNotFound);
    case SiteFailureKind::NoModeAnswer:
        return shown(kNoModeAnswer);
    case SiteFailureKind::Refused:
    // Refused and Other carry their whole text in detail.
    case SiteFailureKind::Other:
        return f.detail;
    }
    return {};
}

} // namespace

SiteFailure SiteFailure::of(SiteStep step, AccessPoint ap, const OpError &error)
{
    SiteFailure f;
    f.step = step;
    f.ap = ap;
    switch (error.failure) {
    case Failure::NoAnswer:
        f.kind = SiteFailureKind::NoAnswer;
        break;
    case Failure::DeviceError:
        f.kind = SiteFailureKind::DeviceError;
        f.code = error.code;
        break;
    case Failure::BadAnswer:
        f.kind = SiteFailureKind::BadAnswer;
        // A message with more than bytes after the standard text leaves detail empty.
        f.detail = answerBytes(error.message, errorText(OpError::badAnswer())).value_or(QString());
        break;
    case Failure::Refused:
        f.kind = SiteFailureKind::Refused;
        // Line breaks become spaces, so the text stays on one line wherever it is shown.
        f.detail = oneLine(errorText(error));
        break;
    }
    return f;
}

QString failureText(const SiteFailure &f)
{
    // The hub's unread table says it in one sentence.
    if (f.step == SiteStep::None || (f.step == SiteStep::DeviceTable && f.kind == SiteFailureKind::NoAnswer))
        return kindText(f);
    QString step;
    for (const StepName &s : kSteps)
        if (s.step == f.step)
            step = shown(s.text);
    // The access point is named only when it is not Whole, by the number accessPointNumber gives.
    return f.ap == AccessPoint::Whole
        ? QCoreApplication::translate("SiteFailure", "%1: %2").arg(step, kindText(f))
        : QCoreApplication::translate("SiteFailure", "%1 ТД#%2: %3").arg(step).arg(accessPointNumber(f.ap)).arg(kindText(f));
}

QString stepKey(SiteStep step)
{
    for (const StepName &s : kSteps)
        if (s.step == step)
            return QLatin1String(s.key);
    return {};
}

std::optional<SiteStep> stepOfKey(const QString &key)
{
    for (const StepName &s : kSteps)
        if (key == QLatin1String(s.key))
            return s.step;
    return std::nullopt;
}

QString kindKey(SiteFailureKind kind)
{
    for (const auto &[k, key] : kKinds)
        if (k == kind)
            return QLatin1String(key);
    return {};
}

std::optional<SiteFailureKind> kindOfKey(const QString &key)
{
    for (const auto &[k, name] : kKinds)
        if (key == QLatin1String(name))
            return k;
    return std::nullopt;
}

SiteFailure failureOfStoredText(const QString &stored)
{
    SiteFailure f;
    // Compared with the untranslated source text, because format 1 stored Russian whatever the
    // interface language was.
    if (stored == QString::fromUtf8(kNotFound)) {
        f.kind = SiteFailureKind::NotFound;
        return f;
    }
    if (stored == QString::fromUtf8(kNoModeAnswer)) {
        f.kind = SiteFailureKind::NoModeAnswer;
        return f;
    }
    // The kind stays at its default NoAnswer, which failureText shows as this same sentence.
    if (stored == QString::fromUtf8(kNoHubTable)) {
        f.step = SiteStep::DeviceTable;
        return f;
    }
    // Any other text starts as Other with the whole sentence, and is refined only where its parts
    // match.
    f.kind = SiteFailureKind::Other;
    f.detail = stored;
    // Step text, an optional access point 1 or 2, then the reason after ": "; the lazy first group
    // stops at the first such break, so "чтение ключей ТД#2: X" gives the keys step, 2 and X.
    static const QRegularExpression stepPattern(QStringLiteral("^(.+?)(?: ТД#([12]))?: (.*)$"));
    const QRegularExpressionMatch m = stepPattern.match(stored);
    // An empty reason keeps the whole sentence as Other.
    if (!m.hasMatch() || m.captured(3).isEmpty())
        return f;
    for (const StepName &s : kSteps)
        if (s.step != SiteStep::DeviceTable && m.captured(1) == QString::fromUtf8(s.text))
            f.step = s.step;
    if (f.step == SiteStep::None)
        return f;
    // When no access point is named, the capture is empty and accessPointOf receives 0.
    f.ap = accessPointOf(m.captured(2).toInt());
    const QString why = m.captured(3);
    // From here on, detail holds only the reason, without the step.
    f.detail = why;
    // A result code is 16 bits.
    static const QRegularExpression deviceError(QStringLiteral("^Ошибка №(\\d{1,5})$"));
    // A number of up to five digits above 65535, such as 70000, stays as detail with kind Other.
    if (const QRegularExpressionMatch code = deviceError.match(why); code.hasMatch() && code.captured(1).toInt() <= 0xFFFF) {
        f.kind = SiteFailureKind::DeviceError;
        f.code = code.captured(1).toInt();
        f.detail.clear();
    } else if (why == configproto::kNoAnswerText) {
        f.kind = SiteFailureKind::NoAnswer;
        f.detail.clear();
    } else if (why.startsWith(configproto::kBadAnswerText)) {
        // Anything but the answer's bytes after it stays as it was.
        if (const std::optional<QString> bytes = answerBytes(why, configproto::kBadAnswerText)) {
            f.kind = SiteFailureKind::BadAnswer;
            f.detail = *bytes;
        }
    }
    return f;
}

} // namespace kesta::ops
