      SUBROUTINE DNORMZ( N, X, INCX, NZERO )
*     Scales N elements of X, INCX apart, to unit length unless they
*     are all zero; NZERO counts the elements that become zero.
      INTEGER            INCX, N, NZERO
      DOUBLE PRECISION   X( * )
      DOUBLE PRECISION   S
      DOUBLE PRECISION   DSUMSQ
      EXTERNAL           DSUMSQ, DSCALC
      INTRINSIC          SQRT
      NZERO = 0
      S = DSUMSQ( N, X, INCX )
      IF( S.GT.0.0D0 ) CALL DSCALC( N, 1.0D0 / SQRT( S ), X, INCX,
     $                              NZERO )
      RETURN
      END
