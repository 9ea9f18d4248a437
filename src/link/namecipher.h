#pragma once
// The cipher of the device-names file: Blowfish keyed with the SHA-256 of a
// passphrase, CFB with 8-bit feedback from the encrypted zero block, names in
// windows-1251, the result as standard Base64.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace kesta {

// The passphrase every existing dvsnames.db was written with.
inline const QString kDefaultNamesPassphrase = QStringLiteral("ovm19450822pwd");

class NameCipher
{
public:
    explicit NameCipher(const QString &passphrase = kDefaultNamesPassphrase);

    // Enciphered Base64 text of a name; nullopt when the name holds characters
    // windows-1251 can't represent (or the cipher library refuses).
    std::optional<QString> encode(const QString &name) const;
    // Name from its enciphered text; nullopt when the text is not Base64 or
    // the cipher library refuses. A text cut short (no "=" fill) is read as
    // far as it goes.
    std::optional<QString> decode(const QString &text) const;

    // Raw cipher on bytes (CFB-8 from the initial vector); nullopt on a
    // library error.
    std::optional<QByteArray> encipher(const QByteArray &plain) const;
    std::optional<QByteArray> decipher(const QByteArray &cipher) const;

    bool valid() const { return m_ok; }

private:
    std::optional<QByteArray> run(const QByteArray &in, bool encrypt) const;

    // The CFB-8 cipher, keyed once: Blowfish's key schedule costs far more
    // than a name. Copies of a NameCipher share it (under its lock).
    struct Keyed;

    QByteArray m_key; // 32 bytes
    QByteArray m_iv;  // 8 bytes
    std::shared_ptr<Keyed> m_keyed;
    bool m_ok = false;
};

// Name text <-> windows-1251 bytes. toAnsi gives nullopt when a character
// has no windows-1251 form.
std::optional<QByteArray> toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

// Shorthands with the given passphrase. MyEncode returns "" for a name that
// can't be enciphered; MyDecode returns nullopt for a text that can't be read.
QString MyEncode(const QString &name, const QString &passphrase = kDefaultNamesPassphrase);
std::optional<QString> MyDecode(const QString &text, const QString &passphrase = kDefaultNamesPassphrase);

} // namespace kesta
