/*
 * Builds the caption and text for a failed open without displaying anything: the error code
 * selects a Japanese sentence, and the file's last path component becomes the caption.
 */
#include "platform/shell/failure_notice.h"

#include "platform/shell/shell.h"

namespace tapcel::shell {
namespace {

std::u16string ReasonText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return u"ファイルが見つかりません。名前を確認して、もう一度やり直してください。";
    case ERROR_PATH_NOT_FOUND:
      return u"フォルダーが見つかりません。パスを確認して、もう一度やり直してください。";
    case ERROR_ACCESS_DENIED:
      return u"アクセスが拒否されました。";
    case ERROR_NO_ASSOCIATION:
      return u"このファイルを開くアプリケーションがありません。";
    case ERROR_INVALID_PARAMETER:
      return u"パラメーターが正しくありません。引用符が閉じているか確認してください。";
    case ERROR_BAD_FORMAT:
      return u"このファイルは実行できない形式です。";
    case ERROR_NOT_ENOUGH_MEMORY:
      return u"メモリが不足しています。";
    case ERROR_FILENAME_EXCED_RANGE:
      return u"パスが長すぎます。";
    case ERROR_BAD_LENGTH:
      return u"パラメーターが長すぎます。";
    // Codes without a case still get a general sentence, so the reason is never blank.
    default:
      return u"ファイルを開けませんでした。";
  }
}

std::u16string BaseName(const std::u16string& file) {
  std::u16string name = file;
  // Stopping at one character keeps a root path as "/" and never calls back() on an empty string.
  while (name.size() > 1 && name.back() == u'/') {
    name.pop_back();
  }
  const std::size_t slash = name.rfind(u'/');
  // "/opt/app/" was trimmed to "/opt/app" and gives "app"; a lone "/" is returned whole, since
  // substr(1) would leave the caption empty.
  return slash == std::u16string::npos || name.size() == 1 ? name : name.substr(slash + 1);
}

}  // namespace

FailureNotice DescribeFailure(const std::u16string& file, DWORD error) {
  FailureNotice notice;
  notice.caption = file.empty() ? std::u16string(u"エラー") : BaseName(file);
  notice.text = file.empty() ? ReasonText(error) : file + u"\n\n" + ReasonText(error);
  return notice;
}

}  // namespace tapcel::shell
