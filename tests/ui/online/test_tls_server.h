#pragma once
// A TLS server on 127.0.0.1 with a self-signed certificate made for the test by openssl:
// a site whose certificate the system does not trust. It never gets as far as HTTP.
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>

namespace zelvo::test {

class TestTlsServer {
 public:
  // Listens with a new certificate for `subjectAltName` (as openssl writes it, e.g.
  // "IP:127.0.0.1"); false when openssl or TLS is not available here.
  bool Start(const QString& subjectAltName);
  // "https://127.0.0.1:<port>"
  QString Address() const;

 private:
  QTemporaryDir folder_;
  QSslServer server_;
};

}  // namespace zelvo::test
