#pragma once
// What the secondary windows that change the library view or the settings reach of the
// main window: its artist and album boxes and its catalogue and page operations. The main
// window provides it; tests may provide their own.
#include <QString>

class QComboBox;

namespace zelvo {

class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;

  virtual QComboBox& ArtistBox() = 0;
  virtual QComboBox& AlbumBox() = 0;

  // The catalogue in the main window's controls.
  virtual void ClearTextPane() = 0;
  virtual void ShowNoCover() = 0;
  virtual void FillArtistBox() = 0;
  virtual void FillAlbumBox() = 0;
  virtual void FillTrackList() = 0;
  virtual void ClearShownTrack() = 0;  // the status bar's track panel

  // The pages of the text view.
  virtual void ShowTrack() = 0;
  virtual bool ShowArtistPage() = 0;
  virtual void ShowLibraryPage() = 0;

  // The settings took new values: the tray icon and the text view follow them, and they
  // are saved with the artist box's text as the remembered artist.
  virtual void ApplyTraySetting() = 0;
  virtual void ApplyTextViewDefaults() = 0;
  virtual void SaveSettings() = 0;
};

}  // namespace zelvo
