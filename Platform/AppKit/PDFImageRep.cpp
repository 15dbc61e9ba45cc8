/*
 * Opens a PDF held in memory with poppler and exposes its first page as an image representation
 * drawn as vectors. Loading keeps the bytes, document and page together in one object, and drawing
 * needs all three alive.
 */
#include "Platform/AppKit/PDFImageRep.h"

#include <poppler.h>

#include <cmath>
#include <limits>

#include "Platform/AppKit/ImageCodecs.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// The cap keeps llround within range for huge pages; 595.28 points become 595.
std::int64_t wholePoints(double points) {
  constexpr double largest = double(std::numeric_limits<std::int32_t>::max());
  return std::llround(std::fmin(points, largest));
}

}  // namespace

OBJC_CLASS(PDFImageRep, "NSPDFImageRep",
           .superclass = "NSImageRep",
           .instanceMethods = {{"bounds", &PDFImageRep::bounds},
                               {"PDFRepresentation", &PDFImageRep::pdfRepresentation},
                               {"pageCount", &PDFImageRep::pageCount}},
           .classMethods = {{"imageRepWithData:", &PDFImageRep::imageRepWithData}});

// Each early return drops rep, whose destructor releases whatever was already opened.
objc::Ref<PDFImageRep> PDFImageRep::imageRepWithData(const Data& data) {
  if (imageFormatOf(data) != ImageFormat::pdf) return nullptr;
  auto rep = std::make_shared<PDFImageRep>();
  rep->data_ = data;
  // Poppler reads the bytes in place: they are the representation's own copy, kept as long as it.
  GBytes* bytes = g_bytes_new_static(rep->data_.data(), rep->data_.size());
  rep->document_ = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
  // The document holds its own reference to the bytes; this drops only the local one.
  g_bytes_unref(bytes);
  if (!rep->document_) return nullptr;
  rep->pageCount_ = poppler_document_get_n_pages(rep->document_);
  if (rep->pageCount_ < 1) return nullptr;
  rep->page_ = poppler_document_get_page(rep->document_, 0);
  if (!rep->page_) return nullptr;
  double width = 0, height = 0;
  poppler_page_get_size(rep->page_, &width, &height);
  if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0)) return nullptr;
  rep->bounds_ = {0, 0, width, height};
  rep->setSize({width, height});
  return rep;
}

// Either pointer may be null after a failed load. Members are destroyed after this body, so data_
// outlasts the document reading it.
PDFImageRep::~PDFImageRep() {
  if (page_) g_object_unref(page_);
  if (document_) g_object_unref(document_);
}

std::int64_t PDFImageRep::pixelsWide() const { return wholePoints(bounds_.width()); }
std::int64_t PDFImageRep::pixelsHigh() const { return wholePoints(bounds_.height()); }

void PDFImageRep::draw(CairoCanvas& canvas, Rect destination) const {
  canvas.drawScaled(destination, bounds_.size, [this](cairo_t* cairo) { poppler_page_render(page_, cairo); });
}

}  // namespace ns
