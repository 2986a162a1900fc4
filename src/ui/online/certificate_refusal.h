#pragma once
// Why a site's certificate was refused, told to the user in Russian.
#include <QList>
#include <QSslError>
#include <QString>

namespace zelvo {

// "сертификат сайта не принят: " and the causes, each once, in the order they came; Qt's
// own text in brackets for a cause without words of its own.
QString CertificateRefusal(const QList<QSslError>& errors);

}  // namespace zelvo
