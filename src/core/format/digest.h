#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

struct evp_md_ctx_st;

// An incremental SHA-256 or SHA-1 digest on an OpenSSL context.
class Digest {
public:
    enum class Algorithm { sha256, sha1 };

    explicit Digest(Algorithm algorithm);
    ~Digest();
    Digest(const Digest &other); // copies the running state
    Digest &operator=(const Digest &) = delete;

    void update(QByteArrayView data);
    // The digest of everything given so far; the running state is not disturbed.
    QByteArray result() const;
    QString hexResult() const { return QString::fromLatin1(result().toHex()); }

    static QString hex(Algorithm algorithm, QByteArrayView data);

private:
    struct Free {
        void operator()(evp_md_ctx_st *ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_ctx;
};
