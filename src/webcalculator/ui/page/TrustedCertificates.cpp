#include "webcalculator/ui/page/TrustedCertificates.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <QHostAddress>
#include <memory>

#include "platform/Configuration.h"

namespace {

struct FreeX509 {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FreeStore {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct FreeStack {
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
struct FreeContext {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
using X509Pointer = std::unique_ptr<X509, FreeX509>;

X509Pointer toX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Pointer(d2i_X509(nullptr, &bytes, der.size()));
}

QString openSslError(int code) {
    return QString::fromLatin1(X509_verify_cert_error_string(code));
}

}  // namespace

QList<QSslCertificate> TrustedCertificates::bundled() {
    const QString file = QString::fromStdString(Configuration::caBundle());
    if (file.isEmpty() || !QFile::exists(file)) return {};
    return QSslCertificate::fromPath(file, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
}

std::optional<QString> TrustedCertificates::refusal(const QList<QSslCertificate>& chain,
                                                    const QString& host) {
    if (chain.isEmpty()) return QString("no certificate");
    const std::unique_ptr<X509_STORE, FreeStore> store(X509_STORE_new());
    const std::unique_ptr<STACK_OF(X509), FreeStack> intermediates(sk_X509_new_null());
    const X509Pointer leaf = toX509(chain.first());
    if (!leaf) return QString("the server's certificate cannot be read");
    const std::unique_ptr<X509_STORE_CTX, FreeContext> context(X509_STORE_CTX_new());
    if (!store || !intermediates || !context) return QString("out of memory");
    for (const QSslCertificate& trusted : bundled()) {
        const X509Pointer certificate = toX509(trusted);
        if (certificate) X509_STORE_add_cert(store.get(), certificate.get());
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509Pointer certificate = toX509(chain[i]);
        if (certificate && sk_X509_push(intermediates.get(), certificate.get()) > 0)
            certificate.release();
    }
    if (X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1)
        return QString("cannot start the verification");

    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    // Also sets the trust that the bundle's authorities need for serving TLS.
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
    const QByteArray name = host.toUtf8();
    const bool hostSet =
        QHostAddress(host).isNull()
            ? X509_VERIFY_PARAM_set1_host(parameters, name.constData(), size_t(name.size())) == 1
            : X509_VERIFY_PARAM_set1_ip_asc(parameters, name.constData()) == 1;
    if (host.isEmpty() || !hostSet) return QString("no host to verify the certificate for");
    X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);

    if (X509_verify_cert(context.get()) == 1) return std::nullopt;
    return openSslError(X509_STORE_CTX_get_error(context.get()));
}
