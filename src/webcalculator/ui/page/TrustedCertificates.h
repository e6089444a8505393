#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <optional>

// The certificates trusted beyond the system's authorities: those in the file that
// VELMORA_CA_BUNDLE names (none without it), read from the file at each question. The
// web view asks when a server's certificate does not verify against the system's
// authorities; the engine then names one error only, so the whole chain is verified
// again here, by OpenSSL, against the bundle alone: every certificate within its dates,
// the server's own for the host asked for and for server authentication. A bundled
// certificate that is not an authority is trusted as the end of the chain, as the HTTP
// client (libcurl) trusts it.
class TrustedCertificates final {
public:
    static QList<QSslCertificate> bundled();

    // Nothing when `chain` (the server's own certificate first) verifies against the
    // bundle for `host` (a name or an IP address); else why not, as OpenSSL says it.
    static std::optional<QString> refusal(const QList<QSslCertificate>& chain, const QString& host);
};
