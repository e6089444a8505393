#include "platform/ui/TrustedCertificates.h"

#include <QFile>

#include "platform/Configuration.h"

QList<QSslCertificate> TrustedCertificates::bundled() {
    const QString file = QString::fromStdString(Configuration::caBundle());
    if (file.isEmpty() || !QFile::exists(file)) return {};
    return QSslCertificate::fromPath(file, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
}

bool TrustedCertificates::containsLeafOf(const QList<QSslCertificate>& chain) {
    return !chain.isEmpty() && !chain.first().isNull() && bundled().contains(chain.first());
}
