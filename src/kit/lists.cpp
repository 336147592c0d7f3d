// The kit's lists: elements with a text, data and a mark, named by 32-bit handles; the current
// list with its push/pop stack; the comparison routines the kit supplies.
#include <algorithm>
#include <cstring>

#include "kit/internal.hpp"

namespace zav::kit {
using detail::K;
using detail::ListObj;
using detail::NodeObj;

namespace detail {

// Combined by XOR with a list's handle to give the header's check field: handle 1 gives
// 0x4C495355. ValidHeader uses it to tell a header filled by HeaderOf from leftover memory.
constexpr std::uint32_t kCheck = 0x4C495354;

ListObj* FindList(std::uint32_t id) {
  auto it = K().lists.find(id);
  return it == K().lists.end() ? nullptr : &it->second;
}

// Handles come from a counter that KitEnd leaves alone, so a header kept from an earlier run does
// not match a list of the next one. The new list is not made current here.
std::uint32_t NewList() {
  std::uint32_t id = K().next_list++;
  K().lists[id] = ListObj{};
  return id;
}

// The elements go first, because the list's order is what says which nodes belong to it. Clearing
// current_list makes the calls that follow report no list.
void ForgetList(std::uint32_t id) {
  ListObj* l = FindList(id);
  if (!l) return;
  for (auto n : l->order) K().nodes.erase(n);
  K().lists.erase(id);
  if (K().current_list == id) K().current_list = 0;
}

// The zero test rejects a zero-filled header and the lookup rejects one whose list is gone.
bool ValidHeader(const ListHeader& h) {
  return h.list != 0 && (h.list ^ kCheck) == h.check && FindList(h.list) != nullptr;
}

// The count is a snapshot: later inserts do not change it until ListSave writes the header again.
ListHeader HeaderOf(std::uint32_t id) {
  ListHeader h{};
  ListObj* l = FindList(id);
  h.list = id;
  h.count = l ? std::uint32_t(l->order.size()) : 0;
  h.check = id ^ kCheck;
  return h;
}

// The program's display routine has first say; a negative result falls back to the element's own
// text, cut to width.
std::string NodeLabel(ListNode node, const UserProcedure* display, int width) {
  if (!node) return {};
  if (display) {
    char buf[256];
    buf[0] = 0;
    // One byte more than the width for the closing zero, within the buffer: width 20 gives 21,
    // width 300 gives 256.
    int size = std::clamp(width + 1, 2, int(sizeof buf));
    if (CallDisplay(display, node, buf, size) >= 0) {
      buf[size - 1] = 0;
      return buf;
    }
  }
  std::string t = ListNodeText(node);
  if (int(t.size()) > width) t.resize(std::size_t(std::max(0, width)));
  return t;
}

}  // namespace detail

namespace {
ListObj* Cur() {
  return detail::FindList(K().current_list);
}
// Finds an element only if it belongs to the current list, so ListDelete cannot take one out of
// another list.
NodeObj* NodeIn(ListNode n) {
  auto it = K().nodes.find(n);
  if (it == K().nodes.end() || it->second.list != K().current_list) return nullptr;
  return &it->second;
}
// The owner recorded is current_list, so l must be the current list; pos may equal the size, which
// appends.
ListNode AddNode(ListObj* l, std::size_t pos, std::string_view text, std::string_view data) {
  ListNode id = K().next_node++;
  K().nodes[id] = NodeObj{K().current_list, std::string(text), std::string(data), false};
  l->order.insert(l->order.begin() + std::ptrdiff_t(pos), id);
  return id;
}
}  // namespace

// A header that fails the check is not an error: it is overwritten with that of a new, empty list.
// That is how a caller creates a list.
int ListSelect(ListHeader* header) {
  if (!header) return -1;
  if (!detail::ValidHeader(*header)) *header = detail::HeaderOf(detail::NewList());
  K().current_list = header->list;
  return 0;
}

int ListSave(ListHeader* header) {
  if (!header || !Cur()) return -1;
  *header = detail::HeaderOf(K().current_list);
  return 0;
}

int ListPush() {
  K().list_stack.push_back(K().current_list);
  return int(K().list_stack.size());
}

// The list restored may have been forgotten since the push; its handle then finds nothing and the
// calls that use it report no list.
int ListPop() {
  if (K().list_stack.empty()) return -1;
  K().current_list = K().list_stack.back();
  K().list_stack.pop_back();
  return 0;
}

ListNode ListFirst() {
  ListObj* l = Cur();
  return l && !l->order.empty() ? l->order.front() : 0;
}

// Searches from the front each time, so walking a long list this way takes quadratic time. An
// element already deleted gives 0, so take the next one from ListDelete when deleting on the way.
ListNode ListNext(ListNode node) {
  ListObj* l = Cur();
  if (!l) return 0;
  auto it = std::find(l->order.begin(), l->order.end(), node);
  if (it == l->order.end() || ++it == l->order.end()) return 0;
  return *it;
}

ListNode ListNth(int n) {
  ListObj* l = Cur();
  if (!l || n < 0 || std::size_t(n) >= l->order.size()) return 0;
  return l->order[std::size_t(n)];
}

ListNode ListAppend(std::string_view text) {
  return ListInsert(0, text);
}

// A given element puts the new one before it, or at the end if it is not in this list. With before
// 0 the comparison routine chooses the place, and without a routine the element is appended.
ListNode ListInsert(ListNode before, std::string_view text, std::string_view data) {
  ListObj* l = Cur();
  if (!l) return 0;
  std::size_t pos = l->order.size();
  if (before) {
    auto it = std::find(l->order.begin(), l->order.end(), before);
    if (it != l->order.end()) pos = std::size_t(it - l->order.begin());
  } else if (l->compare) {
    // Ordered insertion: after every element that does not compare greater.
    ListNode probe = AddNode(l, l->order.size(), text, data);
    // The routine receives handles, so the new element must exist before it is compared. It is
    // taken out of the order meanwhile so that it is not compared with itself. With a and c in the
    // list and compare_text, b passes a, stops at c and lands at position 1.
    l->order.pop_back();
    pos = 0;
    auto cmp = std::get_if<CompareProc>(&l->compare->routine);
    while (cmp && *cmp && pos < l->order.size() &&
           (*cmp)(l->compare->context, l->order[pos], probe) <= 0)
      ++pos;
    l->order.insert(l->order.begin() + std::ptrdiff_t(pos), probe);
    return probe;
  }
  return AddNode(l, pos, text, data);
}

ListNode ListDelete(ListNode node) {
  ListObj* l = Cur();
  if (!l || !NodeIn(node)) return 0;
  auto it = std::find(l->order.begin(), l->order.end(), node);
  ListNode next = 0;
  if (it != l->order.end()) {
    it = l->order.erase(it);
    if (it != l->order.end()) next = *it;
  }
  K().nodes.erase(node);
  return next;
}

int ListIndexOf(ListNode node) {
  ListObj* l = Cur();
  if (!l || !node) return -1;
  auto it = std::find(l->order.begin(), l->order.end(), node);
  return it == l->order.end() ? -1 : int(it - l->order.begin());
}

int ListCount() {
  ListObj* l = Cur();
  return l ? int(l->order.size()) : 0;
}

int ListReset() {
  ListObj* l = Cur();
  if (!l) return -1;
  for (auto n : l->order) K().nodes[n].marked = false;
  l->top = 0;
  return 0;
}

// The list itself stays, still current and with its comparison routine, so its headers remain
// valid.
int ListFreeAll() {
  ListObj* l = Cur();
  if (!l) return -1;
  for (auto n : l->order) K().nodes.erase(n);
  l->order.clear();
  l->top = 0;
  return 0;
}

// Marked elements take precedence; current is used when none is marked. Any answer but 1 deletes
// nothing, whether No, Leave or a box that could not open.
int ListDeleteAsk(int msg_one, int msg_several, ListNode current) {
  ListObj* l = Cur();
  if (!l) return 0;
  std::vector<ListNode> marked;
  for (auto n : l->order)
    if (K().nodes[n].marked) marked.push_back(n);
  if (marked.empty() && current && NodeIn(current)) marked.push_back(current);
  if (marked.empty()) return 0;
  int msg = marked.size() == 1 ? msg_one : msg_several;
  std::uint32_t list = K().current_list;
  int answer = MessageAsk(msg, kCentre, kCentre, 0, 4, -1, {MsgArg(int(marked.size()))});
  // The question runs the event loop, where other code may select another list, and ListDelete
  // works on the current one.
  K().current_list = list;
  if (answer != 1) return 0;
  for (auto n : marked) ListDelete(n);
  return int(marked.size());
}

// The pointer leads into the stored element and must not be used after that element is deleted.
const char* ListNodeText(ListNode node) {
  auto it = K().nodes.find(node);
  return it == K().nodes.end() ? "" : it->second.text.c_str();
}

std::string_view ListNodeData(ListNode node) {
  auto it = K().nodes.find(node);
  return it == K().nodes.end() ? std::string_view{} : std::string_view(it->second.data);
}

bool ListNodeMarked(ListNode node) {
  auto it = K().nodes.find(node);
  return it != K().nodes.end() && it->second.marked;
}

void ListNodeMark(ListNode node, bool marked) {
  auto it = K().nodes.find(node);
  if (it != K().nodes.end()) it->second.marked = marked;
}

// Affects later insertions; elements already in the list are not sorted again.
void ListSetCompare(const UserProcedure* compare) {
  if (ListObj* l = Cur()) l->compare = compare;
}

// Never reports greater, so ordered insertion runs to the end and the list keeps the order of
// arrival.
int compare_null(void*, ListNode, ListNode) {
  return -1;
}

// Byte order, so capitals come before small ASCII letters; equal texts keep their order of
// arrival.
int compare_text(void*, ListNode a, ListNode b) {
  return std::strcmp(ListNodeText(a), ListNodeText(b));
}

}  // namespace zav::kit
