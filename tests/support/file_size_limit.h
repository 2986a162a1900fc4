#pragma once
// An injected full disk for tests that write files.
namespace zelvo::test {

// While it lives, every write that would make a file larger than `bytes` fails with EFBIG,
// as writes do on a full disk: the program's own writers fail, for any user, root included.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long previous_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace zelvo::test
