// Running a test inside a folder: natively the module file has no backslash, so the plug-in
// looks for its settings file beside the working directory's "library". The old working
// directory is back when the object goes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace dotmq::fakes {

class InFolder {
  public:
    explicit InFolder(const std::string& folder) : old_(getcwd(nullptr, 0)) {
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~InFolder() {
        EXPECT_EQ(chdir(old_), 0);
        free(old_);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    char* old_;
};

}  // namespace dotmq::fakes
