#pragma once

#include <optional>

#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/ImageRep.h"
#include "Platform/Base/Data.h"

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace ns {

// A PDF document's representation (NSPDFImageRep): its first page, drawn by poppler at whatever
// size it is drawn, so that a bitmap made from it is sharp at any scale.
class PDFImageRep final : public ImageRep {
 public:
  // Nothing when the bytes are not a PDF poppler opens, it has no page or its first page has no area.
  static objc::Ref<PDFImageRep> imageRepWithData(const Data& data);
  ~PDFImageRep() override;

  OBJC_OBJECT
  // The first page's box in points, at the origin.
  Rect bounds() const { return bounds_; }
  const Data& pdfRepresentation() const { return data_; }
  std::int64_t pageCount() const { return pageCount_; }
  // A vector representation's pixels are its points.
  std::int64_t pixelsWide() const override;
  std::int64_t pixelsHigh() const override;

  // Draws the first page over the rectangle of the canvas.
  void draw(CairoCanvas& canvas, Rect destination) const;

 private:
  Data data_;
  PopplerDocument* document_ = nullptr;
  PopplerPage* page_ = nullptr;
  Rect bounds_;
  std::int64_t pageCount_ = 0;
};

}  // namespace ns
