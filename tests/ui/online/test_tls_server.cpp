/*
 * Starts a TLS listener on localhost. Start has the openssl command make an EC P-256 key and a
 * self-signed certificate for the given name in a temporary folder, loads both into the server's
 * SSL configuration and listens on a free port. Address then gives the https URL for that port.
 */
#include "test_tls_server.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace zelvo::test {

bool TestTlsServer::Start(const QString& subjectAltName) {
  // Returns false before running openssl when Qt has no TLS backend or the temporary folder could
  // not be made.
  if (!QSslSocket::supportsSsl() || !folder_.isValid()) return false;
  const QString key = folder_.filePath("key.pem");
  const QString certificate = folder_.filePath("certificate.pem");
  QProcess openssl;
  openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                            "-days", "2", "-subj", "/CN=Zelvo test site", "-addext", "subjectAltName=" + subjectAltName,
                            "-keyout", key, "-out", certificate});
  // Allows openssl 60 s; a timeout, a crash or a non-zero exit code all return false.
  if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
    return false;
  }
  QFile keyFile(key);
  QFile certificateFile(certificate);
  if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) return false;
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
  configuration.setLocalCertificate(QSslCertificate(&certificateFile));
  server_.setSslConfiguration(configuration);
  return server_.listen(QHostAddress::LocalHost, 0);
}

QString TestTlsServer::Address() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }

}  // namespace zelvo::test
