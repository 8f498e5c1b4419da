/*
 * Sets the caption and places the panel for the wizard's pages. ShowLoadPage works out LoadImg's
 * place from the caption, BG and the forward button; the other page procedures copy that place, so
 * LoadImg must have been placed before they run.
 */
#include "WizardPages.h"

#include "MainForm.h"

namespace quill {
namespace {

void showAtLoadPlace(TMainForm& form, QWidget* panel)
{
    // Each move changes one coordinate and passes the panel's present value for the other.
    panel->move(form.LoadImg->x(), panel->y());
    panel->move(panel->x(), form.LoadImg->y());
    panel->resize(panel->width(), form.LoadImg->height());
    panel->show();
}

} // namespace

QString loadPageName()
{
    return QStringLiteral("Загрузка изображения");
}
QString sizePageName()
{
    return QStringLiteral("Размеры обложки");
}
QString colorsPageName()
{
    return QStringLiteral("Цветовые характеристики");
}
QString mirrorPageName()
{
    return QStringLiteral("Отражение");
}
QString shadowPageName()
{
    return QStringLiteral("Характеристики тени");
}
QString savePageName()
{
    return QStringLiteral("Сохранить обложку");
}

void ShowLoadPage(TMainForm& form)
{
    form.CurCaption->setText(loadPageName());
    QWidget* panel = form.LoadImg;
    // A caption at y 10 that is 20 high puts the panel's top at 38.
    const int top = form.CurCaption->y() + form.CurCaption->height() + 8;
    panel->move(panel->x(), top);
    panel->move(form.BG->width() - 308, panel->y());
    // Must follow the moves, because the height is what remains below the new top: with BG 500
    // high, a top of 38 and a button 30 high, 500 - 38 - 30 - 16 gives 416.
    panel->resize(panel->width(), form.BG->height() - panel->y() - form.btnForv->height() - 16);
    panel->show();
}

void ShowSizePage(TMainForm& form)
{
    form.CurCaption->setText(sizePageName());
    showAtLoadPlace(form, form.SetSize);
}

void ShowColorsPage(TMainForm& form)
{
    form.CurCaption->setText(colorsPageName());
    showAtLoadPlace(form, form.Colors);
}

void ShowMirrorPage(TMainForm& form)
{
    form.CurCaption->setText(mirrorPageName());
    showAtLoadPlace(form, form.Mirrors);
}

void ShowShadowPage(TMainForm& form)
{
    form.CurCaption->setText(shadowPageName());
    showAtLoadPlace(form, form.Shadows);
}

} // namespace quill
