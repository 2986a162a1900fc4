#include "ui/print/pdf_outline.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/io/atomic_file.h"
#include "ui/print/descriptor_pipeline.h"

namespace zelvo::print {
namespace {

class OutlineBuilder {
 public:
  explicit OutlineBuilder(QPDF& pdf) : pdf_(pdf), pages_(pdf.getAllPages()) {}

  // Makes the items of `bookmarks` children of `parent`; returns how many items lie below
  // it (every level open), which /Count of the parent says.
  int AddChildren(QPDFObjectHandle parent, const std::vector<Bookmark>& bookmarks) {
    QPDFObjectHandle previous;
    int count = 0;
    for (const Bookmark& mark : bookmarks) {
      QPDFObjectHandle item = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
      item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(mark.Title));
      item.replaceKey("/Parent", parent);
      item.replaceKey("/Dest", Destination(mark.Page));
      if (previous.isInitialized()) {
        previous.replaceKey("/Next", item);
        item.replaceKey("/Prev", previous);
      } else {
        parent.replaceKey("/First", item);
      }
      parent.replaceKey("/Last", item);
      const int below = AddChildren(item, mark.Children);
      if (below > 0) item.replaceKey("/Count", QPDFObjectHandle::newInteger(below));
      count += 1 + below;
      previous = item;
    }
    return count;
  }

 private:
  // The top left of the page, at the zoom the reader has.
  QPDFObjectHandle Destination(int page) {
    if (pages_.empty()) throw std::runtime_error("the document has no pages");
    const size_t index = static_cast<size_t>(std::clamp(page, 1, static_cast<int>(pages_.size())) - 1);
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(pages_[index]);
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
  }

  QPDF& pdf_;
  std::vector<QPDFObjectHandle> pages_;
};

}  // namespace

void WritePdfWithOutline(const std::filesystem::path& source, int target, const std::filesystem::path& targetName,
                         const std::vector<Bookmark>& bookmarks) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(source.c_str());
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    const int count = OutlineBuilder(pdf).AddChildren(outlines, bookmarks);
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", outlines);
    if (count > 0) root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    DescriptorPipeline output(target);
    {
      QPDFWriter writer(pdf);
      writer.setOutputPipeline(&output);
      writer.setObjectStreamMode(qpdf_o_generate);
      writer.write();
    }
    if (const int error = output.Finish())
      throw FileWriteError("Cannot write \"" + targetName.string() + "\": " + std::strerror(error), error);
  } catch (const FileWriteError&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("cannot add the bookmarks: ") + e.what());
  }
}

}  // namespace zelvo::print
