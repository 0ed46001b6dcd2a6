/*
 * Wraps libcrypto for DES, MD5 and RSA signatures. Both DES modes go through des(), which checks
 * the lengths, pads before encrypting and checks and strips the padding after decrypting. Signing
 * and verifying both load their PEM key with readKey() and then insist on an RSA key. Nothing is
 * kept between calls, and failures come back as an empty optional, an empty array or false.
 */
#include "Platform/Foundation/Crypto.h"

#include "Platform/Foundation/Logging.h"

// DES is only in OpenSSL 3's legacy provider through EVP; its low-level block functions are
// always built, so the ciphers use those and pad themselves.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/bio.h>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

// The DES block size in bytes; a key and an initialisation vector have this length too.
constexpr int kBlock = 8;

struct BioFree { void operator()(BIO *b) const { BIO_free(b); } };
struct PkeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct MdCtxFree { void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); } };
using BioPtr = std::unique_ptr<BIO, BioFree>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

QByteArray pkcs7Pad(const QByteArray &input)
{
    // Five bytes get three bytes of value 3. A full block gets eight more of value 8, so there is
    // always a count for pkcs7Unpad() to read.
    const int pad = kBlock - int(input.size() % kBlock);
    QByteArray padded = input;
    padded.append(pad, char(pad));
    return padded;
}

std::optional<QByteArray> pkcs7Unpad(const QByteArray &input)
{
    if (input.isEmpty() || input.size() % kBlock != 0)
        return std::nullopt;
    // The last byte gives the count, and that many bytes at the end must all hold it: an ending of
    // 3 3 3 loses three bytes, while 1 3 3 is refused.
    const int pad = static_cast<unsigned char>(input.back());
    if (pad < 1 || pad > kBlock)
        return std::nullopt;
    for (int i = 1; i <= pad; ++i)
        if (static_cast<unsigned char>(input[input.size() - i]) != pad)
            return std::nullopt;
    return input.left(input.size() - pad);
}

void scheduleKey(const QByteArray &key, DES_key_schedule &schedule)
{
    DES_cblock block;
    std::memcpy(block, key.constData(), kBlock);
    // This variant skips the parity and weak-key tests, so it cannot fail and there is no result
    // to check.
    DES_set_key_unchecked(&block, &schedule);
    // Wipes the stack copy of the key; a plain memset on a variable about to go out of scope could
    // be optimised away.
    OPENSSL_cleanse(block, sizeof block);
}

// A null iv selects ECB, any other CBC. The lengths are checked before the key is copied, because
// scheduleKey() reads a full block without looking at the size.
std::optional<QByteArray> des(const QByteArray &input, const QByteArray &key, const QByteArray *iv,
                              CipherDirection direction)
{
    if (key.size() != kBlock || (iv && iv->size() != kBlock))
        return std::nullopt;
    const bool encrypt = direction == CipherDirection::Encrypt;
    if (!encrypt && (input.isEmpty() || input.size() % kBlock != 0))
        return std::nullopt;

    const QByteArray source = encrypt ? pkcs7Pad(input) : input;
    QByteArray out(source.size(), Qt::Uninitialized);
    DES_key_schedule schedule;
    scheduleKey(key, schedule);
    const auto *in = reinterpret_cast<const unsigned char *>(source.constData());
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    if (iv) {
        // DES_ncbc_encrypt writes the last cipher block back into the vector it is given, so it
        // gets a copy and the caller's iv stays as it was.
        DES_cblock chain;
        std::memcpy(chain, iv->constData(), kBlock);
        DES_ncbc_encrypt(in, dst, long(source.size()), &schedule, &chain, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    } else {
        // ECB handles one block per call. The source is a whole number of blocks by now, so the
        // last call stays within both buffers.
        for (qsizetype offset = 0; offset < source.size(); offset += kBlock) {
            DES_ecb_encrypt(const_cast<DES_cblock *>(reinterpret_cast<const DES_cblock *>(in + offset)), reinterpret_cast<DES_cblock *>(dst + offset),
                            &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
        }
    }
    OPENSSL_cleanse(&schedule, sizeof schedule);
    if (encrypt)
        return out;
    // A wrong key passes through the cipher unnoticed; it shows only if the last bytes do not form
    // valid padding.
    return pkcs7Unpad(out);
}

PkeyPtr readKey(const QByteArray &pem, bool isPrivate)
{
    // The BIO reads the PEM bytes in place without copying them, so pem has to outlive it.
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    EVP_PKEY *key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    if (!key && !isPrivate) {
        // A PKCS#1 "RSA PUBLIC KEY" block.
        BioPtr again(BIO_new_mem_buf(pem.constData(), int(pem.size())));
        // A second BIO is needed because the first attempt has already read through the other one.
        if (RSA *rsa = PEM_read_bio_RSAPublicKey(again.get(), nullptr, nullptr, nullptr)) {
            key = EVP_PKEY_new();
            // Only a successful assign hands rsa over to the key; after a failure both are still
            // ours to free, and EVP_PKEY_free accepts null.
            if (!key || EVP_PKEY_assign_RSA(key, rsa) != 1) {
                RSA_free(rsa);
                EVP_PKEY_free(key);
                key = nullptr;
            }
        }
    }
    return PkeyPtr(key);
}

} // namespace

std::optional<QByteArray> Crypto::desCbc(const QByteArray &input, const QByteArray &key, const QByteArray &iv,
                                         CipherDirection direction)
{
    return des(input, key, &iv, direction);
}

std::optional<QByteArray> Crypto::desEcb(const QByteArray &input, const QByteArray &key, CipherDirection direction)
{
    return des(input, key, nullptr, direction);
}

QByteArray Crypto::md5(const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The buffer fits the longest digest OpenSSL has; length says how much of it was filled.
    if (EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

std::optional<QByteArray> Crypto::rsaSha1Sign(const QByteArray &data, const QByteArray &privateKeyPem)
{
    PkeyPtr key = readKey(privateKeyPem, true);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    // PEM can hold other key types as well, such as elliptic curve keys, so a key that loads is
    // not yet an RSA key.
    if (!key || !ctx || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) {
        qCWarning(lcFoundation) << "RSA signing: no usable private key";
        return std::nullopt;
    }
    size_t length = 0;
    // With a null buffer EVP_DigestSign only reports the largest size the signature can have. No
    // padding is set, as PKCS#1 v1.5 is the default for RSA.
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(data.constData()),
                          size_t(data.size()))
               != 1)
        return std::nullopt;
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
        != 1)
        return std::nullopt;
    // The second call sets length to the bytes really written, which may be fewer than first
    // reported.
    signature.resize(qsizetype(length));
    return signature;
}

bool Crypto::rsaSha1Verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem)
{
    PkeyPtr key = readKey(publicKeyPem, false);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; 0 for a mismatch and negative values for errors both answer false.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
           == 1;
}

} // namespace platform
