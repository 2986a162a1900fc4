#pragma once
// Writes a small library archive for the window tests, byte by byte in the archive format:
// a 16-byte header, the entries' data, then one 128-byte directory record per entry.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <string>
#include <utility>
#include <vector>

namespace zelvo::test {

inline void WriteTestArchive(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries) {
  auto int32 = [](qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
  };
  QByteArray data;
  QByteArray directory;
  for (const auto& [name, bytes] : entries) {
    QByteArray record(name.c_str(), static_cast<qsizetype>(name.size()));
    record.resize(120, '\0');
    record += int32(16 + static_cast<qint32>(data.size()));
    record += int32(static_cast<qint32>(bytes.size()));
    directory += record;
    data += bytes;
  }
  QByteArray file("ZELVO\0\0\0", 8);
  file += int32(16 + static_cast<qint32>(data.size()));
  file += int32(static_cast<qint32>(directory.size()));
  file += data + directory;
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) qFatal("cannot write the test archive");
}

}  // namespace zelvo::test
