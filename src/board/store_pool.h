#pragma once
// A fixed set of stores (connections to PostgreSQL) that the server's threads borrow one at a time.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/store.h"

namespace semator::board {

class StorePool {
public:
    StorePool(const std::string& connection, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) free_.push_back(std::make_unique<Store>(connection));
    }

    // A store for as long as the borrow lives.
    class Borrowed {
    public:
        Borrowed(StorePool& pool, std::unique_ptr<Store> store) : pool_(pool), store_(std::move(store)) {}
        ~Borrowed() { pool_.Return(std::move(store_)); }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;
        Store* operator->() { return store_.get(); }

    private:
        StorePool& pool_;
        std::unique_ptr<Store> store_;
    };

    Borrowed Borrow() {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !free_.empty(); });
        std::unique_ptr<Store> store = std::move(free_.back());
        free_.pop_back();
        return Borrowed(*this, std::move(store));
    }

private:
    void Return(std::unique_ptr<Store> store) {
        {
            const std::lock_guard lock(mutex_);
            free_.push_back(std::move(store));
        }
        returned_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Store>> free_;
};

}  // namespace semator::board
