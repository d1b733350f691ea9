// The rows of the entry list, as the list operations see them: the list box in the program,
// a plain vector in the logic tests.
#pragma once

#include <string>
#include <vector>

class Rows {
 public:
  virtual ~Rows() = default;
  virtual int Count() const = 0;
  virtual int Selected() const = 0;  // -1 for none
  virtual std::u16string Text(int row) const = 0;
  virtual void Delete(int row) = 0;
  virtual void Insert(int row, const std::u16string& text) = 0;
  virtual void Append(const std::u16string& text) = 0;
  virtual void Select(int row) = 0;
};

// Rows held in memory, with the list box's rules for the selection on insert and delete.
class VectorRows : public Rows {
 public:
  explicit VectorRows(std::vector<std::u16string> texts = {}, int selected = -1)
      : texts_(std::move(texts)), selected_(selected) {}

  int Count() const override { return static_cast<int>(texts_.size()); }
  int Selected() const override { return selected_; }
  std::u16string Text(int row) const override { return texts_.at(static_cast<std::size_t>(row)); }
  void Delete(int row) override;
  void Insert(int row, const std::u16string& text) override;
  void Append(const std::u16string& text) override { texts_.push_back(text); }
  void Select(int row) override { selected_ = row; }
  const std::vector<std::u16string>& Texts() const { return texts_; }

 private:
  std::vector<std::u16string> texts_;
  int selected_;
};
