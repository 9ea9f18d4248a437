#pragma once
// System errors as the operator reads them: the common ones of files and
// serial ports in the interface language, any other in the system's own
// words. The system's words follow the locale, not the language chosen
// with --lang or [ui] language, and a locale whose encoding is not UTF-8
// would give them in bytes that are no text to us: those are taken in
// English then.

#include <QJsonParseError>
#include <QSerialPort>
#include <QString>

namespace kesta {

// The text of errno `error` ("Нет такого файла или папки" ...).
QString systemErrorText(int error);

// Why a serial port failed: the port's error, and the port's own text for
// an error that has no text of ours.
QString serialPortErrorText(QSerialPort::SerialPortError error, const QString &portText);

// Why a JSON text could not be read ("недопустимое значение" ...).
QString jsonErrorText(QJsonParseError::ParseError error);

} // namespace kesta
