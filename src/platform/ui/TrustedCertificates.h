#pragma once

#include <QList>
#include <QSslCertificate>

// The certificates trusted beyond the system's authorities: those in the file that
// VELMORA_CA_BUNDLE names (none without it). The web view asks when a server's
// certificate does not verify; the answer is yes only for a server that presents one of
// these very certificates as its own. Read from the file at each question.
class TrustedCertificates final {
public:
    static QList<QSslCertificate> bundled();
    // Whether the first certificate of the chain, the server's own, is a bundled one.
    static bool containsLeafOf(const QList<QSslCertificate>& chain);
};
