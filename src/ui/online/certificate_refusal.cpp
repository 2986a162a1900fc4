/*
 * Turns Qt's certificate errors into one Russian sentence: Cause maps each error to a short
 * clause, and CertificateRefusal collects the clauses without repeats and joins them after a fixed
 * opening.
 */
#include "ui/online/certificate_refusal.h"

#include <QStringList>

namespace zelvo {
namespace {

QString Cause(const QSslError& error) {
  switch (error.error()) {
    case QSslError::SelfSignedCertificate:
      return QStringLiteral("он подписан самим сайтом, а не удостоверяющим центром");
    // Several errors share one clause, so a chain that is both untrusted and missing its issuer
    // yields that clause once.
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::CertificateUntrusted:
      return QStringLiteral("он выдан удостоверяющим центром, которому система не доверяет");
    case QSslError::UnableToVerifyFirstCertificate:
      return QStringLiteral("его не удалось проверить");
    case QSslError::HostNameMismatch:
      return QStringLiteral("он выдан для другого сайта");
    case QSslError::CertificateExpired:
      return QStringLiteral("срок его действия истёк");
    case QSslError::CertificateNotYetValid:
      return QStringLiteral("срок его действия ещё не наступил (проверьте часы компьютера)");
    case QSslError::InvalidNotBeforeField:
    case QSslError::InvalidNotAfterField:
      return QStringLiteral("срок его действия указан неверно");
    case QSslError::CertificateSignatureFailed:
    case QSslError::UnableToDecryptCertificateSignature:
    case QSslError::UnableToDecodeIssuerPublicKey:
    case QSslError::SubjectIssuerMismatch:
    case QSslError::AuthorityIssuerSerialNumberMismatch:
      return QStringLiteral("его подпись неверна");
    case QSslError::CertificateRevoked:
      return QStringLiteral("он отозван");
    case QSslError::CertificateBlacklisted:
      return QStringLiteral("он в списке запрещённых");
    case QSslError::InvalidCaCertificate:
    case QSslError::PathLengthExceeded:
      return QStringLiteral("цепочка его сертификатов неверна");
    case QSslError::InvalidPurpose:
      return QStringLiteral("он выдан не для веб-сайта");
    case QSslError::CertificateRejected:
      return QStringLiteral("он отвергнут");
    case QSslError::NoPeerCertificate:
      return QStringLiteral("сайт его не предъявил");
    default:
      // Errors without a clause of their own carry Qt's text, so two different ones stay separate
      // after deduplication.
      return QStringLiteral("он не прошёл проверку (%1)").arg(error.errorString());
  }
}

}  // namespace

QString CertificateRefusal(const QList<QSslError>& errors) {
  QStringList causes;
  for (const QSslError& error : errors) {
    const QString cause = Cause(error);
    // The first occurrence fixes the order: HostNameMismatch, CertificateExpired, HostNameMismatch
    // gives "...: он выдан для другого сайта; срок его действия истёк".
    if (!causes.contains(cause)) causes << cause;
  }
  // An empty error list still gives a complete sentence.
  if (causes.isEmpty()) causes << QStringLiteral("он не прошёл проверку");
  return QStringLiteral("сертификат сайта не принят: ") + causes.join(QStringLiteral("; "));
}

}  // namespace zelvo
