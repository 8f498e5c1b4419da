#pragma once

#include <QByteArray>

namespace quill {

class Composer;
class FieldSource;

// Whether the cover holds work that no save has kept, for the question
// before the window closes. A cover is work once it has been sized, until a
// new picture is opened. It counts as kept while what it is made from is
// what it was made from when it was saved: the picture, where the picture
// is on it, its size and every field's text. Going back a page after saving
// and forward again, which paints the cover anew, loses nothing; a drag or a
// field typed over does.
class UnsavedCover {
public:
    UnsavedCover(const FieldSource& fields, const Composer& composer);

    // A picture opened: there is no cover yet, and nothing saved of it.
    void pictureOpened();
    // The cover has its size, and from now on the user's composition on it.
    void coverSized();
    // The cover was saved as it is made now.
    void saved();

    bool holdsUnsavedWork() const;

private:
    // What the cover is made from, as bytes to compare.
    QByteArray madeFrom() const;

    const FieldSource& fields_;
    const Composer& composer_;
    // Which picture this is, counted from the first opened.
    int picture_ = 0;
    bool sized_ = false;
    QByteArray saved_;
};

} // namespace quill
