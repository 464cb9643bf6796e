#include "app/SaveNotice.h"

#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Paths.h"
#include "platform/Trace.h"
#include "services/Font.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kFadeMs = 500;

// Why the file could not be written, in words a player knows.
const char* Reason(int error)
{
    switch (error) {
    case 0:
        return Tr("fichier illisible, gardé tel quel");
    case ENOSPC:
    case EDQUOT:
        return Tr("disque plein");
    case EROFS:
        return Tr("disque en lecture seule");
    case EACCES:
    case EPERM:
        return Tr("dossier protégé en écriture");
    case EFBIG:
        return Tr("taille de fichier limitée");
    case ENOENT:
    case ENOTDIR:
        return Tr("dossier introuvable");
    default:
        return Tr("erreur d'écriture");
    }
}

// The notice of the run: shown from `shownAt` on, until it has ended.
bool showing = false;
bool ended = false;
int shownAt = 0;
cSaveNoticeText text;

// The game's font, loaded for the first notice and kept for the run, like the
// window it draws in.
const cFont& NoticeFont()
{
    static const cFont* font = new cFont("F/T/Font.jpg", true);
    return *font;
}

void Rectangle(double x0, double y0, double x1, double y1)
{
    glBegin(GL_QUADS);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
}

void Line(const std::string& line, double x, double y, double glyph)
{
    glPushMatrix();
    glTranslated(x, y, 0.0);
    glScaled(glyph, glyph, 1.0);
    NoticeFont().Print(line.c_str(), 0, true);
    glPopMatrix();
}

}  // namespace

cSaveNoticeText SaveNoticeText(const cSaveFailure& failure)
{
    const std::size_t slash = failure.path.rfind('/');
    const std::string name = slash == std::string::npos ? failure.path : failure.path.substr(slash + 1);
    return {FillIn(Tr("Sauvegarde impossible : %s"), Utf8ToLatin1(name)), Reason(failure.error)};
}

void ResetSaveNotice()
{
    showing = false;
    ended = false;
    text = cSaveNoticeText();
}

void DrawSaveNotice(int width, int height)
{
    if (ended || width <= 0 || height <= 0)
        return;
    const int now = ElapsedMilliseconds();
    if (!showing) {
        cSaveFailure failure;
        if (!TakeSaveFailure(failure))
            return;
        showing = true;
        shownAt = now;
        text = SaveNoticeText(failure);
        Trace("notice save %s", failure.path.substr(failure.path.rfind('/') + 1).c_str());
    }
    const int age = now - shownAt;
    if (age >= kSaveNoticeMs) {
        showing = false;
        ended = true;
        Trace("notice end");
        return;
    }
    const float fade = std::min(1.0f, static_cast<float>(kSaveNoticeMs - age) / kFadeMs);

    // Glyphs of a thirtieth of the height, smaller when the longer line would
    // not fit in nine tenths of the width.
    const std::size_t longest = std::max(text.title.size(), text.reason.size());
    double glyph = std::max(12.0, height / 30.0);
    glyph = std::min(glyph, 0.9 * width / ((longest + 2) * cFont::kPenAdvance));
    const double boxWidth = (longest + 2) * cFont::kPenAdvance * glyph;
    const double boxHeight = 3.4 * glyph;
    const double x0 = (width - boxWidth) / 2;
    const double y0 = glyph;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    // A dark plate, so the text reads over any screen.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f * fade);
    Rectangle(x0, y0, x0 + boxWidth, y0 + boxHeight);
    glEnable(GL_TEXTURE_2D);

    // The glyphs add their light, as on every screen.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 0.8f, 0.3f, fade);
    Line(text.title, width / 2.0, y0 + 2.35 * glyph, glyph);
    glColor4f(1.0f, 1.0f, 1.0f, 0.85f * fade);
    Line(text.reason, width / 2.0, y0 + 1.05 * glyph, glyph);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
