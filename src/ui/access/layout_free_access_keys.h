#pragma once
// Access keys are Russian letters; the user's keyboard may be in the Latin layout. Then the
// key marked "D" types "d", but it is the key of "в" and presses the access key "в", so that
// one key does one thing in either layout.
class QApplication;

namespace zelvo::ui {

// Makes every menu and window of `application` take a Latin letter as the Russian letter on
// the same key where no access key or shortcut takes the Latin letter itself.
void TakeAccessKeysInEitherLayout(QApplication& application);

}  // namespace zelvo::ui
