#include "CatalogueLinks.h"

#include "PageText.h"

#include <vector>

namespace {

// Enough bytes for kMaxCaptionLength characters in any encoding of a page.
constexpr std::size_t kMaxCaptionBytes = 4 * kMaxCaptionLength;

bool IsLink(const std::string& name)
{
    return name.size() == 1 && (name[0] == 'a' || name[0] == 'A');
}

} // namespace

TMapLinkFinder::Text TMapLinkFinder::CaptionBytes(const TTagNode& element)
{
    Text text;
    const auto take = [&text](std::string_view bytes) {
        const std::size_t room = kMaxCaptionBytes - text.Bytes.size();
        text.Bytes.append(bytes.substr(0, room));
        text.Full = text.Bytes.size() >= kMaxCaptionBytes;
    };
    // The text nodes below the element in document order, as GetText takes
    // them, with a work list (no deep stack); a link found before stands for
    // its own subtree.
    std::vector<const THierarchyNode*> pending;
    for (int i = element.ChildCount() - 1; i >= 0; --i)
        pending.push_back(element.GetChild(i));
    while (!pending.empty() && !text.Full) {
        const THierarchyNode* node = pending.back();
        pending.pop_back();
        if (node->Kind == kNodeText) {
            take(node->Text);
            continue;
        }
        if (const auto found = FFound.find(node); found != FFound.end()) {
            take(found->second.Bytes);
            text.Full = text.Full || found->second.Full;
            // Only this link can need it: links further out stop at this one.
            FFound.erase(found);
            continue;
        }
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
    return text;
}

std::optional<TMapLink> TMapLinkFinder::Find(const TTagNode& element)
{
    if (!IsLink(element.Name))
        return std::nullopt;
    const std::string_view href = element.Params.Values("href");
    if (href.size() > kMaxLocationBytes || href.find("map") == std::string_view::npos)
        return std::nullopt;
    Text text = CaptionBytes(element);
    QString caption = text.Full ? DecodePageTextPrefix(text.Bytes) : DecodePageText(text.Bytes);
    if (caption.size() > kMaxCaptionLength) {
        qsizetype length = kMaxCaptionLength;
        // Never half of a character outside the BMP.
        if (caption[length - 1].isHighSurrogate())
            --length;
        caption.truncate(length);
    }
    TMapLink link{std::move(caption), DecodePageText(href)};
    FFound.emplace(&element, std::move(text));
    return link;
}
