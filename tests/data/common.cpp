INIT()
{
  extern "C"
  {
    extern struct BLK
    {
      float  A, B;
      int    N;
    } blk_;
  }
  //COMMON /BLK/ A, N

float  A, B;
int    N;

  A = 1.0;
}
