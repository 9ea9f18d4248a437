#include "namecipher.h"

#include "cp1251.h"

#include <gcrypt.h>
#include <mutex>

namespace kesta {

namespace {

bool initGcrypt()
{
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        // Somebody else in the process may have set the library up already.
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            ok = true;
            return;
        }
        if (!gcry_check_version(GCRYPT_VERSION))
            return;
        // The names are no secret worth locked memory.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        ok = true;
    });
    return ok;
}

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

struct NameCipher::Keyed
{
    gcry_cipher_hd_t handle = nullptr;
    std::mutex lock;
    ~Keyed()
    {
        if (handle)
            gcry_cipher_close(handle);
    }
};

std::optional<QByteArray> toAnsi(const QString &text)
{
    return cp1251::encodeExact(text);
}

QString fromAnsi(const QByteArray &bytes)
{
    return cp1251::decode(bytes);
}

NameCipher::NameCipher(const QString &passphrase)
{
    if (!initGcrypt())
        return;
    // A passphrase that windows-1251 can't hold is used as UTF-8 rather than
    // silently losing characters.
    const QByteArray pass = toAnsi(passphrase).value_or(passphrase.toUtf8());
    m_key.resize(32);
    gcry_md_hash_buffer(GCRY_MD_SHA256, m_key.data(), pass.constData(), size_t(pass.size()));

    gcry_cipher_hd_t h = nullptr;
    if (gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0))
        return;
    m_iv = QByteArray(8, '\0');
    const bool ok = !gcry_cipher_setkey(h, m_key.constData(), size_t(m_key.size()))
                    && !gcry_cipher_encrypt(h, m_iv.data(), size_t(m_iv.size()), nullptr, 0);
    gcry_cipher_close(h);
    if (!ok)
        return;
    auto keyed = std::make_shared<Keyed>();
    if (gcry_cipher_open(&keyed->handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CFB8, 0)) {
        keyed->handle = nullptr;
        return;
    }
    if (gcry_cipher_setkey(keyed->handle, m_key.constData(), size_t(m_key.size())))
        return;
    m_keyed = std::move(keyed);
    m_ok = true;
}

std::optional<QByteArray> NameCipher::run(const QByteArray &in, bool encrypt) const
{
    if (!m_ok)
        return std::nullopt;
    if (in.isEmpty())
        return QByteArray();
    QByteArray out(in.size(), '\0');
    const std::lock_guard<std::mutex> guard(m_keyed->lock);
    // Each name starts again from the initial vector.
    gcry_cipher_hd_t h = m_keyed->handle;
    bool ok = !gcry_cipher_setiv(h, m_iv.constData(), size_t(m_iv.size()));
    if (ok) {
        const auto *src = reinterpret_cast<const unsigned char *>(in.constData());
        auto *dst = reinterpret_cast<unsigned char *>(out.data());
        ok = encrypt ? !gcry_cipher_encrypt(h, dst, size_t(out.size()), src, size_t(in.size()))
                     : !gcry_cipher_decrypt(h, dst, size_t(out.size()), src, size_t(in.size()));
    }
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> NameCipher::encipher(const QByteArray &plain) const
{
    return run(plain, true);
}

std::optional<QByteArray> NameCipher::decipher(const QByteArray &cipher) const
{
    return run(cipher, false);
}

std::optional<QString> NameCipher::encode(const QString &name) const
{
    const auto ansi = toAnsi(name);
    if (!ansi)
        return std::nullopt;
    const auto c = encipher(*ansi);
    if (!c)
        return std::nullopt;
    return QString::fromLatin1(c->toBase64());
}

std::optional<QString> NameCipher::decode(const QString &text) const
{
    // Only the Base64 alphabet, then at most two "=" at the very end.
    const QByteArray raw = text.toLatin1();
    if (QString::fromLatin1(raw) != text)
        return std::nullopt;
    qsizetype body = raw.size();
    while (body > 0 && raw.at(body - 1) == '=' && raw.size() - body < 2)
        --body;
    for (qsizetype i = 0; i < body; ++i)
        if (!isBase64Char(raw.at(i)))
            return std::nullopt;
    // A single character left over carries no whole byte; it is dropped the
    // same way a text cut short in the file is read as far as it goes.
    const auto bytes = QByteArray::fromBase64(raw.left(body));
    const auto plain = decipher(bytes);
    if (!plain)
        return std::nullopt;
    return fromAnsi(*plain);
}

QString MyEncode(const QString &name, const QString &passphrase)
{
    return NameCipher(passphrase).encode(name).value_or(QString());
}

std::optional<QString> MyDecode(const QString &text, const QString &passphrase)
{
    return NameCipher(passphrase).decode(text);
}

} // namespace kesta
