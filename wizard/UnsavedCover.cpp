/*
 * Tells whether closing would lose work by comparing the cover's inputs, serialized afresh at each
 * question, with the bytes kept at the last save.
 */
#include "UnsavedCover.h"

#include "Composer.h"
#include "Fields.h"

#include <QDataStream>
#include <QIODevice>

namespace quill {

UnsavedCover::UnsavedCover(const FieldSource& fields, const Composer& composer)
    : fields_(fields), composer_(composer)
{}

void UnsavedCover::pictureOpened()
{
    // The number goes into the bytes, so two pictures with equal places, sizes and texts still
    // compare as different.
    ++picture_;
    sized_ = false;
    saved_.clear();
}

void UnsavedCover::coverSized()
{
    sized_ = true;
}

void UnsavedCover::saved()
{
    saved_ = madeFrom();
}

bool UnsavedCover::holdsUnsavedWork() const
{
    // Before the first save saved_ is empty, while madeFrom always writes something, so a sized
    // cover that was never saved counts as unsaved.
    return sized_ && madeFrom() != saved_;
}

QByteArray UnsavedCover::madeFrom() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << picture_ << composer_.picture.left << composer_.picture.top << composer_.cover.width
        << composer_.cover.height;
    for (int i = 0; i < FieldCount; ++i)
        out << fields_.fieldText(Field(i));
    return bytes;
}

} // namespace quill
