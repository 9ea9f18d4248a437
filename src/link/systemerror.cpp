/*
 * Turns errno values, QSerialPort errors and JSON parse errors into text for the operator. Each
 * kind has a table of codes and untranslated texts, marked with QT_TRANSLATE_NOOP. textOf searches
 * a table in order and translates the hit when called, so the current interface language applies.
 * An errno missing from the table falls back to strerror in the locale when its encoding is UTF-8,
 * or to the C locale's text otherwise. If that text is empty, a generic text with the number is
 * used. Port errors fall back to the port's own text. JSON errors fall back to a generic text with
 * the code.
 */
#include "systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace kesta {

namespace {

// Must equal the context given in every QT_TRANSLATE_NOOP entry, or translate finds no translation
// and returns the untranslated text.
constexpr const char *kContext = "SystemError";

template <class Code>
struct CodeText
{
    Code code;
    const char *text;
};

// The text of a code in a table, translated; nullopt when it has none.
template <class Code, size_t N>
std::optional<QString> textOf(const CodeText<Code> (&table)[N], Code code)
{
    // The first entry with the code wins. The tables are short, so a linear search is enough.
    for (const CodeText<Code> &e : table)
        if (e.code == code)
            return QCoreApplication::translate(kContext, e.text);
    return std::nullopt;
}

// The errors that files, folders and ports give in everyday use.
constexpr CodeText<int> kErrnoTexts[] = {
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "Нет такого файла или папки")},
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "Отказано в доступе")},
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "Операция не разрешена")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "На устройстве не осталось места")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "Превышена дисковая квота")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "Файловая система доступна только для чтения")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemError", "Файл уже существует")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "Часть пути не является папкой")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "Это папка")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "Слишком длинное имя файла")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemError", "Устройство или ресурс занято")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "Ошибка ввода-вывода")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemError", "Слишком много уровней символических ссылок")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemError", "Слишком много открытых файлов")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemError", "Слишком много открытых файлов в системе")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemError", "Нет такого устройства")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemError", "Нет такого устройства или адреса")},
};

// NoError and UnknownError have no entry, so serialPortErrorText returns the port's own text for
// them.
constexpr CodeText<QSerialPort::SerialPortError> kPortTexts[] = {
    {QSerialPort::DeviceNotFoundError, QT_TRANSLATE_NOOP("SystemError", "Нет такого порта")},
    {QSerialPort::PermissionError, QT_TRANSLATE_NOOP("SystemError", "Нет доступа к порту или порт занят другой программой")},
    {QSerialPort::OpenError, QT_TRANSLATE_NOOP("SystemError", "Порт уже открыт")},
    {QSerialPort::NotOpenError, QT_TRANSLATE_NOOP("SystemError", "Порт не открыт")},
    {QSerialPort::WriteError, QT_TRANSLATE_NOOP("SystemError", "Ошибка записи в порт")},
    {QSerialPort::ReadError, QT_TRANSLATE_NOOP("SystemError", "Ошибка чтения из порта")},
    {QSerialPort::ResourceError, QT_TRANSLATE_NOOP("SystemError", "Устройство отключено или недоступно")},
    {QSerialPort::UnsupportedOperationError, QT_TRANSLATE_NOOP("SystemError", "Настройка порта не поддерживается")},
    {QSerialPort::TimeoutError, QT_TRANSLATE_NOOP("SystemError", "Время ожидания порта истекло")},
};

// NoError has no entry; jsonErrorText handles it before the lookup.
constexpr CodeText<QJsonParseError::ParseError> kJsonTexts[] = {
    {QJsonParseError::UnterminatedObject, QT_TRANSLATE_NOOP("SystemError", "объект не закрыт")},
    {QJsonParseError::MissingNameSeparator, QT_TRANSLATE_NOOP("SystemError", "нет двоеточия после имени")},
    {QJsonParseError::UnterminatedArray, QT_TRANSLATE_NOOP("SystemError", "массив не закрыт")},
    {QJsonParseError::MissingValueSeparator, QT_TRANSLATE_NOOP("SystemError", "нет запятой между значениями")},
    {QJsonParseError::IllegalValue, QT_TRANSLATE_NOOP("SystemError", "недопустимое значение")},
    {QJsonParseError::TerminationByNumber, QT_TRANSLATE_NOOP("SystemError", "текст обрывается на числе")},
    {QJsonParseError::IllegalNumber, QT_TRANSLATE_NOOP("SystemError", "недопустимое число")},
    {QJsonParseError::IllegalEscapeSequence, QT_TRANSLATE_NOOP("SystemError", "недопустимая escape-последовательность")},
    {QJsonParseError::IllegalUTF8String, QT_TRANSLATE_NOOP("SystemError", "строка не в UTF-8")},
    {QJsonParseError::UnterminatedString, QT_TRANSLATE_NOOP("SystemError", "строка не закрыта")},
    {QJsonParseError::MissingObject, QT_TRANSLATE_NOOP("SystemError", "после запятой нет объекта")},
    {QJsonParseError::DeepNesting, QT_TRANSLATE_NOOP("SystemError", "слишком глубокая вложенность")},
    {QJsonParseError::DocumentTooLarge, QT_TRANSLATE_NOOP("SystemError", "слишком большой документ")},
    {QJsonParseError::GarbageAtEnd, QT_TRANSLATE_NOOP("SystemError", "лишние данные после конца документа")},
};

bool localeIsUtf8()
{
    const char *codeset = ::nl_langinfo(CODESET);
    // Only these two exact codeset spellings count as UTF-8. Any other name, or a null result,
    // leads to the C-locale text.
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The system's own text: in the locale's language where its encoding is
// UTF-8, else the untranslated (English) one.
QString systemsOwnText(int error)
{
    if (localeIsUtf8())
        return QString::fromUtf8(std::strerror(error));
    // Created once, on the first non-UTF-8 call, and kept for the life of the process. If
    // newlocale fails, plain stays null and the text is empty.
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return QString::fromUtf8(plain ? ::strerror_l(error, plain) : "");
}

} // namespace

QString systemErrorText(int error)
{
    // The table is checked first, so common errors follow the interface language rather than the
    // locale.
    if (std::optional<QString> ours = textOf(kErrnoTexts, error))
        return *ours;
    const QString own = systemsOwnText(error);
    // An empty system text, as when the C locale could not be created, gives the numbered
    // fallback. For example, errno 9999 gives the translated "Системная ошибка 9999".
    return own.isEmpty() ? QCoreApplication::translate("SystemError", "Системная ошибка %1").arg(error) : own;
}

QString serialPortErrorText(QSerialPort::SerialPortError error, const QString &portText)
{
    // Any code without an entry, NoError included, yields portText unchanged.
    return textOf(kPortTexts, error).value_or(portText);
}

QString jsonErrorText(QJsonParseError::ParseError error)
{
    // No error gives an empty string, so callers can test isEmpty().
    if (error == QJsonParseError::NoError)
        return QString();
    // A code with no entry gives the generic text with its number, for example "ошибка JSON 42".
    return textOf(kJsonTexts, error).value_or(QCoreApplication::translate("SystemError", "ошибка JSON %1").arg(int(error)));
}

} // namespace kesta
