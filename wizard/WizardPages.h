#pragma once

#include <QString>

namespace quill {

class TMainForm;

// The names the wizard shows in CurCaption for its pages.
QString loadPageName();
QString sizePageName();
QString colorsPageName();
QString mirrorPageName();
QString shadowPageName();
QString savePageName();

// The page procedures. Each sets the page name first, then places its panel
// at LoadImg's place and shows it last. None hides anything (the caller hides
// the panel of the page being left) and none changes a panel's width.
//
// ShowLoadPage places LoadImg as the window's creation does; the others give
// their panel LoadImg's left, top and height, in that order.
void ShowLoadPage(TMainForm& form);
void ShowSizePage(TMainForm& form);
void ShowColorsPage(TMainForm& form);
void ShowMirrorPage(TMainForm& form);
void ShowShadowPage(TMainForm& form);

} // namespace quill
