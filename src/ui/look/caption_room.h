#pragma once
// Room for a window's caption in its title bar, which the window manager draws and cuts
// short with an ellipsis when the window is narrower than the caption needs.
class QWidget;

namespace zelvo {

// The width a window needs to show its caption whole: the caption in the bold, somewhat
// larger font that title bars use, beside the window's icon and the bar's buttons.
int CaptionRoom(const QWidget& window);

// Makes the window at least that wide.
void MakeRoomForCaption(QWidget& window);

}  // namespace zelvo
