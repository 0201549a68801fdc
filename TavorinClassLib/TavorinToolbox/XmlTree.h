// Class library, XML tree: XMLTag (one element or text), the tree node
// Node<T> that owns its children, and cmIArray<T>, the growable array of
// owned pointers that holds them. Relies on CStringA (Strings.h) only.
#ifndef TAVORINTOOLBOX_XMLTREE_H
#define TAVORINTOOLBOX_XMLTREE_H

#include <cstdlib>
#include <new>

#include "TavorinClassLib/CommonFiles/Strings.h"

// One node's content. For a text node `name` holds the text itself;
// `attributes` is the start tag's attribute text exactly as it was written
// (never split into pairs).
class XMLTag {
 public:
  // Null texts are taken as empty.
  XMLTag(const char* name = nullptr, const char* attributes = nullptr, bool element = true,
         bool empty = false, bool closed = false)
      : name(name), attributes(attributes), element(element), empty(empty), closed(closed) {}

  // Equal when both are elements (or both texts) with the same name.
  bool operator==(const XMLTag& other) const { return element == other.element && name == other.name; }
  bool operator!=(const XMLTag& other) const { return !(*this == other); }

  CStringA name;
  CStringA attributes;
  bool element;  // false: a text node
  bool empty;    // no content and no end tag
  bool closed;   // written with "/>"
};

// Array of owned pointers. The slots beyond count are kept null, so the
// array is always null-terminated; capacity stays above count.
template <class T>
class cmIArray {
 public:
  // growth is accepted for the callers' sake and not used.
  explicit cmIArray(int capacity = 10, int growth = 0) {
    (void)growth;
    m_capacity = capacity < 1 ? 1 : capacity;
    m_items = static_cast<T**>(calloc((size_t)m_capacity, sizeof(T*)));
    if (!m_items) throw std::bad_alloc();
  }
  ~cmIArray() {
    Clear();
    free(m_items);
  }
  cmIArray(const cmIArray&) = delete;
  cmIArray& operator=(const cmIArray&) = delete;

  // Takes ownership of item; returns its index. Throws std::bad_alloc when
  // the array cannot grow (the item is then not taken).
  int Add(T* item) {
    if (m_count + 1 >= m_capacity) Grow(m_count + 1);
    m_items[m_count] = item;
    return m_count++;
  }
  // Takes item `index` out, deleting it when destroy is set; the following
  // items move down. An index out of range changes nothing (0), else 1.
  int Remove(int index, bool destroy) {
    if (index < 0 || index >= m_count) return 0;
    if (destroy) delete m_items[index];
    for (int i = index; i < m_count; i++) m_items[i] = m_items[i + 1];
    m_count--;
    m_items[m_count] = nullptr;
    return 1;
  }
  // Deletes every item, last first.
  void Clear() {
    while (m_count > 0) {
      m_count--;
      T* item = m_items[m_count];
      m_items[m_count] = nullptr;
      delete item;
    }
  }
  T* GetAt(int index) const { return index >= 0 && index < m_count ? m_items[index] : nullptr; }
  T* operator[](int index) const { return GetAt(index); }
  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }

 private:
  // Sizes run by the count reached: +2 below 6, +count/2 up to 100, doubled above.
  void Grow(int count) {
    int step = count < 6 ? 2 : count <= 100 ? count / 2 : count;
    int capacity = m_capacity + step;
    T** items = static_cast<T**>(realloc(m_items, (size_t)capacity * sizeof(T*)));
    if (!items) throw std::bad_alloc();
    for (int i = m_capacity; i < capacity; i++) items[i] = nullptr;
    m_items = items;
    m_capacity = capacity;
  }

  T** m_items = nullptr;
  int m_count = 0;
  int m_capacity = 0;
};

// One tree node: a copy of its data, its parent (null for the root) and its
// children, created at the first AddChild. Deleting a node deletes its whole
// subtree.
template <class T>
class Node {
 public:
  explicit Node(const T& data) : m_data(data) {}
  Node(const T& data, Node<T>* parent) : m_parent(parent), m_data(data) {}
  ~Node() { delete m_children; }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  T* GetData() { return &m_data; }
  Node<T>* GetParent() const { return m_parent; }
  int GetChildCount() const { return m_children ? m_children->GetCount() : 0; }
  // Child i, or null when there is no such child.
  Node<T>* GetChild(int i) const { return m_children ? m_children->GetAt(i) : nullptr; }
  // i below 0: this node's data; else child i's data or null.
  T* operator[](int i) {
    if (i < 0) return &m_data;
    Node<T>* child = GetChild(i);
    return child ? child->GetData() : nullptr;
  }

  // Appends a new child holding a copy of data and returns it.
  Node<T>* AddChild(const T& data) {
    if (!m_children) m_children = new cmIArray<Node<T>>(10, 10);
    Node<T>* child = new Node<T>(data, this);
    try {
      m_children->Add(child);
    } catch (...) {
      delete child;
      throw;
    }
    return child;
  }
  // Index of child among the children, or -1.
  int GetChildIdx(const Node<T>* child) const {
    for (int i = 0, n = GetChildCount(); i < n; i++)
      if (m_children->GetAt(i) == child) return i;
    return -1;
  }
  // Deletes child i with its subtree: 1, or 0 when there is no child i.
  int RemoveChild(int i) { return m_children ? m_children->Remove(i, true) : 0; }
  // Deletes all children, last first; 1.
  int RemoveChildren() {
    if (m_children) m_children->Clear();
    return 1;
  }

 private:
  Node<T>* m_parent = nullptr;
  cmIArray<Node<T>>* m_children = nullptr;
  T m_data;
};

#endif
